// The priorities feature without a window: its once-a-second timer, the options it is given,
// and the status line of a refusal, over a fake process table, clock and game window.
#include "priorities/PrioritySwitching.h"

#include "support/FakeClock.h"
#include "support/FakeProcessPriorities.h"

#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

using test::FakeProcessPriorities;
using Changes = std::vector<std::pair<qint64, qint32>>;
constexpr qint64 Game = FakeProcessPriorities::GameId;
constexpr qint64 Own = FakeProcessPriorities::OwnId;
constexpr qint32 AtTheMenus = 0x100;

struct PrioritySwitchingTest : ::testing::Test
{
    // The game's window answers at once with its style; the game runs from the start.
    PrioritySwitchingTest() { processes.game = Game; }

    QTimer* timer() const { return owner.findChild<QTimer*>(u"priorityTimer"_s); }
    // One second has passed: the timer's work, whether it runs or not.
    void tick() { QMetaObject::invokeMethod(timer(), "timeout", Qt::DirectConnection); }
    // What the next tick changes, the style of the game's window being style.
    Changes tickAt(qint32 gameStyle)
    {
        style = gameStyle;
        processes.changes.clear();
        tick();
        return processes.changes;
    }

    FakeProcessPriorities processes;
    test::FakeClock clock;
    qint32 style = AtTheMenus;
    // Stands for the window: the timer is found from it by name.
    QObject owner;
    PrioritySwitching* switching = new PrioritySwitching(
        processes, clock, [this](const PrioritySwitcher::StyleReply& reply) { reply(style); },
        &owner);
    QSignalSpy statusLines{switching, &PrioritySwitching::statusLine};
};

TEST_F(PrioritySwitchingTest, RunsOnceASecondWhileEnabledAndAppliesTheClassesLastGiven)
{
    ASSERT_NE(timer(), nullptr);
    EXPECT_EQ(timer()->interval(), 1000);
    EXPECT_FALSE(timer()->isActive());

    switching->apply(
        {HighPriorityClass, IdlePriorityClass, RealTimePriorityClass, NormalPriorityClass, true});
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(tickAt(AtTheMenus), (Changes{{Game, IdlePriorityClass}, {Own, NormalPriorityClass}}));
    EXPECT_EQ(tickAt(InZoneExStyle),
              (Changes{{Game, HighPriorityClass}, {Own, RealTimePriorityClass}}));
    EXPECT_EQ(tickAt(InZoneExStyle), Changes{}) << "still in the zone";

    // New classes while enabled: the timer runs on, and the next change takes them.
    switching->apply(
        {RealTimePriorityClass, NormalPriorityClass, HighPriorityClass, IdlePriorityClass, true});
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(tickAt(AtTheMenus), (Changes{{Game, NormalPriorityClass}, {Own, IdlePriorityClass}}));

    // Switched off: the timer stops and every process keeps the class it has.
    processes.changes.clear();
    switching->apply(
        {RealTimePriorityClass, NormalPriorityClass, HighPriorityClass, IdlePriorityClass, false});
    EXPECT_FALSE(timer()->isActive());
    EXPECT_TRUE(processes.changes.empty());
    EXPECT_EQ(processes.classes[Game], NormalPriorityClass);
    EXPECT_EQ(processes.classes[Own], IdlePriorityClass);
    EXPECT_EQ(statusLines.count(), 0);
}

TEST_F(PrioritySwitchingTest, TheFirstRefusalOfARunIsSaidOnceWithWhereToReadHowToAllowIt)
{
    processes.refused[HighPriorityClass] = u"Permission denied"_s;
    switching->apply(
        {HighPriorityClass, NormalPriorityClass, NormalPriorityClass, NormalPriorityClass, true});
    tickAt(InZoneExStyle);
    ASSERT_EQ(statusLines.count(), 1);
    EXPECT_EQ(statusLines.at(0).at(0).toString(),
              u"SubSpace could not be given priority High: Permission denied (the README's "
              u"\"Allowing higher priorities\" says how to allow it)"_s);

    // Refused again on the next entry to a zone, and from the priority changer: not said again.
    tickAt(AtTheMenus);
    EXPECT_EQ(tickAt(InZoneExStyle),
              (Changes{{Game, HighPriorityClass}, {Own, NormalPriorityClass}}));
    switching->reportRefusal(u"Zonarium could not be given priority High: Permission denied"_s);
    EXPECT_EQ(statusLines.count(), 1);

    // The next run says its own first refusal, wherever it comes from.
    PrioritySwitching nextRun(processes, clock,
                              [](const PrioritySwitcher::StyleReply& reply) { reply(0); });
    QSignalSpy nextLines(&nextRun, &PrioritySwitching::statusLine);
    nextRun.reportRefusal(u"Zonarium could not be given priority High: Permission denied"_s);
    nextRun.reportRefusal(u"SubSpace could not be given priority High: Permission denied"_s);
    ASSERT_EQ(nextLines.count(), 1);
    EXPECT_TRUE(nextLines.at(0).at(0).toString().startsWith(u"Zonarium could not"_s));
}

} // namespace
} // namespace zonarium
