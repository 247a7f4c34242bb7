#include "priorities/PrioritySwitcher.h"

#include "settings/AppSettings.h"
#include "support/FakeProcessPriorities.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

using test::FakeProcessPriorities;
using Changes = std::vector<std::pair<qint64, qint32>>;
constexpr qint64 Game = FakeProcessPriorities::GameId;
constexpr qint64 Own = FakeProcessPriorities::OwnId;

struct PrioritySwitcherTest : ::testing::Test
{
    PrioritySwitcherTest()
    {
        options.SubSpacePriorityInZone = HighPriorityClass;
        options.SubSpacePriorityNotInZone = IdlePriorityClass;
        options.OurAppPriorityInZone = RealTimePriorityClass;
        options.OurAppPriorityNotInZone = NormalPriorityClass;
    }

    FakeProcessPriorities processes;
    ProgramOptions options;
    qint32 style = 0;
    int styleReads = 0;
    QStringList refusals;
    PrioritySwitcher switcher{processes,
                              [this](const PrioritySwitcher::StyleReply& reply) {
                                  ++styleReads;
                                  reply(style);
                              },
                              [this](const QString& why) { refusals << why; }};
};

TEST_F(PrioritySwitcherTest, EachChangeOfTheGameWindowsStyleAppliesTheClassesOfItsSituation)
{
    struct Tick
    {
        const char* situation;
        bool gameRuns;
        qint32 style;
        Changes changes;
    };
    const std::vector<Tick> ticks{
        {"program started, no game", false, 0, {}},
        {"game at its menus", true, 0x100, {{Game, 64}, {Own, 32}}},
        {"game enters a zone", true, 0x108, {{Game, 128}, {Own, 256}}},
        {"still in the zone", true, 0x108, {}},
        {"game leaves the zone", true, 0x100, {{Game, 64}, {Own, 32}}},
        // Raw styles are compared, so another style out of a zone applies the classes again.
        {"another style at the menus", true, 0x110, {{Game, 64}, {Own, 32}}},
        {"back in a zone", true, 0x108, {{Game, 128}, {Own, 256}}},
        {"game closed from the zone", false, 0, {{Own, 32}}},
        {"still no game", false, 0, {}},
    };
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.situation);
        processes.game = tick.gameRuns ? std::optional<qint64>(Game) : std::nullopt;
        style = tick.style;
        processes.changes.clear();
        switcher.tick(options);
        EXPECT_EQ(processes.changes, tick.changes);
        EXPECT_EQ(switcher.LastGameExStyle(), tick.style);
    }
    EXPECT_TRUE(refusals.isEmpty());
}

TEST_F(PrioritySwitcherTest, WithoutAGameProcessTheWindowIsNeverAsked)
{
    for (int i = 0; i < 3; ++i) {
        switcher.tick(options);
    }
    EXPECT_EQ(styleReads, 0);
    EXPECT_EQ(processes.searches, 3);
    EXPECT_TRUE(processes.changes.empty());

    // Enabling while the game is already in a zone applies the in-zone classes at once.
    processes.game = Game;
    style = InZoneExStyle;
    switcher.tick(options);
    EXPECT_EQ(processes.changes, (Changes{{Game, 128}, {Own, 256}}));
    EXPECT_EQ(styleReads, 1);
}

TEST_F(PrioritySwitcherTest, RefusedClassIsReportedAndNotTriedAgainUntilTheNextChange)
{
    processes.refused[HighPriorityClass] = u"Permission denied"_s;
    processes.game = Game;
    style = InZoneExStyle;
    switcher.tick(options);
    EXPECT_EQ(processes.classes[Game], NormalPriorityClass);
    EXPECT_EQ(processes.classes[Own], RealTimePriorityClass);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.front(), u"SubSpace could not be given priority High: Permission denied"_s);

    processes.changes.clear();
    switcher.tick(options);
    EXPECT_TRUE(processes.changes.empty());
    EXPECT_EQ(refusals.size(), 1);
}

} // namespace
} // namespace zonarium
