#include "priorities/PrioritySwitcher.h"

#include "support/FakeClock.h"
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
    // Answers a request with the style at once, or keeps it for the test to answer later.
    void request(const PrioritySwitcher::StyleReply& reply)
    {
        ++styleReads;
        if (answerLater) {
            pending.push_back(reply);
        } else {
            reply(style);
        }
    }
    // Answers the request kept first.
    void answer(std::optional<qint32> reply)
    {
        ASSERT_FALSE(pending.empty());
        const PrioritySwitcher::StyleReply first = pending.front();
        pending.erase(pending.begin());
        first(reply);
    }
    void after(qint64 milliseconds) { clock.set(clock.now().addMSecs(milliseconds)); }

    FakeProcessPriorities processes;
    test::FakeClock clock;
    // In a zone the game High and the program Real Time; out of one Idle and Normal.
    const PriorityChoice classes{HighPriorityClass, IdlePriorityClass, RealTimePriorityClass,
                                 NormalPriorityClass, true};
    std::optional<qint32> style = 0;
    bool answerLater = false;
    std::vector<PrioritySwitcher::StyleReply> pending;
    int styleReads = 0;
    QStringList refusals;
    std::unique_ptr<PrioritySwitcher> switcher = std::make_unique<PrioritySwitcher>(
        processes, clock, [this](const PrioritySwitcher::StyleReply& reply) { request(reply); },
        [this](const QString& why) { refusals << why; });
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
        switcher->tick(classes);
        EXPECT_EQ(processes.changes, tick.changes);
        EXPECT_EQ(switcher->lastGameExStyle(), tick.style);
    }
    EXPECT_TRUE(refusals.isEmpty());
}

TEST_F(PrioritySwitcherTest, WithoutAGameProcessTheWindowIsNeverAsked)
{
    for (int i = 0; i < 3; ++i) {
        switcher->tick(classes);
    }
    EXPECT_EQ(styleReads, 0);
    EXPECT_EQ(processes.searches, 3);
    EXPECT_TRUE(processes.changes.empty());

    // Enabling while the game is already in a zone applies the in-zone classes at once.
    processes.game = Game;
    style = InZoneExStyle;
    switcher->tick(classes);
    EXPECT_EQ(processes.changes, (Changes{{Game, 128}, {Own, 256}}));
    EXPECT_EQ(styleReads, 1);
}

TEST_F(PrioritySwitcherTest, RefusedClassIsReportedAndNotTriedAgainUntilTheNextChange)
{
    processes.refused[HighPriorityClass] = u"Permission denied"_s;
    processes.game = Game;
    style = InZoneExStyle;
    switcher->tick(classes);
    EXPECT_EQ(processes.classes[Game], NormalPriorityClass);
    EXPECT_EQ(processes.classes[Own], RealTimePriorityClass);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.front(), u"SubSpace could not be given priority High: Permission denied"_s);

    processes.changes.clear();
    switcher->tick(classes);
    EXPECT_TRUE(processes.changes.empty());
    EXPECT_EQ(refusals.size(), 1);
}

TEST_F(PrioritySwitcherTest, ReplyThatComesLaterAppliesAndTicksMeanwhileAskNothing)
{
    answerLater = true;
    processes.game = Game;
    switcher->tick(classes);
    switcher->tick(classes);
    switcher->tick(classes);
    EXPECT_EQ(styleReads, 1);
    EXPECT_EQ(processes.searches, 1);
    EXPECT_TRUE(processes.changes.empty());

    answer(InZoneExStyle);
    EXPECT_EQ(processes.changes, (Changes{{Game, 128}, {Own, 256}}));
    EXPECT_EQ(switcher->lastGameExStyle(), InZoneExStyle);
    switcher->tick(classes);
    EXPECT_EQ(styleReads, 2);
}

TEST_F(PrioritySwitcherTest, FailedReadsBackOffDoublingToAMinuteAndChangeNothing)
{
    processes.game = Game;
    style = std::nullopt;
    // Each wait after a failed read, the next twice as long up to a minute: a tick just
    // before its end asks nothing, one at its end asks again (and fails again).
    for (const qint64 wait : {2000, 4000, 8000, 16000, 32000, 60000, 60000}) {
        SCOPED_TRACE(wait);
        const int reads = styleReads;
        switcher->tick(classes);
        EXPECT_EQ(styleReads, reads + 1);
        after(wait - 1);
        switcher->tick(classes);
        EXPECT_EQ(styleReads, reads + 1);
        after(1);
    }
    EXPECT_TRUE(processes.changes.empty());
    EXPECT_EQ(switcher->lastGameExStyle(), 0);

    // A read that succeeds ends the waits.
    style = InZoneExStyle;
    switcher->tick(classes);
    EXPECT_EQ(processes.changes, (Changes{{Game, 128}, {Own, 256}}));
    style = std::nullopt;
    switcher->tick(classes);
    after(2000);
    switcher->tick(classes);
    EXPECT_EQ(styleReads, 10);

    // A clock set back does not stop the requests.
    after(-3600 * 1000);
    switcher->tick(classes);
    EXPECT_EQ(styleReads, 11);
}

TEST_F(PrioritySwitcherTest, ReplyForAGameThatEndedMeanwhileChangesNothing)
{
    answerLater = true;
    processes.game = Game;
    switcher->tick(classes);
    // The game ends and another process (a new game, say) takes its place before the reply.
    processes.game = Game + 1;
    answer(InZoneExStyle);
    EXPECT_TRUE(processes.changes.empty());
    EXPECT_EQ(switcher->lastGameExStyle(), 0);

    switcher->tick(classes);
    answer(InZoneExStyle);
    EXPECT_EQ(processes.changes, (Changes{{Game + 1, 128}, {Own, 256}}));
}

TEST_F(PrioritySwitcherTest, ReplyAfterTheSwitcherIsGoneDoesNothing)
{
    answerLater = true;
    processes.game = Game;
    switcher->tick(classes);
    switcher.reset();
    answer(InZoneExStyle);
    EXPECT_TRUE(processes.changes.empty());
}

} // namespace
} // namespace zonarium
