// Priorities in the main window: the Enable Priorities entry and the timer it runs, the
// priority changer window opened from the Options menu, the settings file, and a refusal said
// once per run.
#include "MainWindowFixture.h"

#include "prioritydialog/PriorityDialog.h"
#include "settings/ProfileStore.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zonarium;
using Priorities = zonarium::test::MainWindowFixture;

namespace {

// Acts on the priority changer once its own event loop is up and waiting.
void answerPriorityChanger(std::function<void(PriorityDialog&)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* window = qobject_cast<PriorityDialog*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            ADD_FAILURE() << "no priority changer was open";
            return;
        }
        act(*window);
    });
}

} // namespace

TEST_F(Priorities, EnablePrioritiesRunsTheTimerAndTheMenuShowsIt)
{
    QTimer* timer = driver().timer("priorityTimer");
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(timer->isActive());
    driver().trigger("actionEnablePriorities");
    EXPECT_TRUE(window->options().enablePriorities);
    EXPECT_TRUE(timer->isActive());
    driver().openMenu("optionsMenu");
    EXPECT_TRUE(driver().action("actionEnablePriorities")->isChecked());
    driver().closeMenu("optionsMenu");

    // The setting reaches the file, and the next start runs the timer from it.
    window->saveSettings();
    startWindow();
    EXPECT_TRUE(window->options().enablePriorities);
    EXPECT_TRUE(driver().timer("priorityTimer")->isActive());

    // Default settings turn priorities off, and the timer with them.
    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionDefaultSettings");
    EXPECT_FALSE(window->options().enablePriorities);
    EXPECT_FALSE(driver().timer("priorityTimer")->isActive());
}

TEST_F(Priorities, PriorityChangerEditsTheSettingsOnOkAndStartsTheTimer)
{
    answerPriorityChanger([](PriorityDialog& window) {
        const test::DialogDriver changer(window);
        changer.click("enablePrioritiesButton");
        changer.control<QComboBox>("gameInZoneBox")->setCurrentIndex(3);
        changer.control<QComboBox>("ownNotInZoneBox")->setCurrentIndex(1);
        changer.click("okButton");
    });
    driver().trigger("actionPriorityChanger");
    const ProgramOptions& options = window->options();
    EXPECT_TRUE(options.enablePriorities);
    EXPECT_EQ(options.subSpacePriorityInZone, 256);
    EXPECT_EQ(options.subSpacePriorityNotInZone, 32);
    EXPECT_EQ(options.ourAppPriorityInZone, 32);
    EXPECT_EQ(options.ourAppPriorityNotInZone, 64);
    EXPECT_TRUE(driver().timer("priorityTimer")->isActive());

    window->saveSettings();
    ProfileStore saved(settingsPath());
    saved.load();
    EXPECT_EQ(saved.readValue(u"Priorities"_s, u"SubSpacePriorityInZone"_s, QString()), u"256"_s);
    EXPECT_EQ(saved.readValue(u"Priorities"_s, u"OurAppPriorityNotInZone"_s, QString()), u"64"_s);
    EXPECT_EQ(saved.readValue(u"Priorities"_s, u"EnablePriorities"_s, QString()), u"True"_s);

    // Cancel changes nothing, whatever was picked.
    answerPriorityChanger([](PriorityDialog& window) {
        const test::DialogDriver changer(window);
        changer.click("defaultButton");
        changer.click("cancelButton");
    });
    driver().trigger("actionPriorityChanger");
    EXPECT_EQ(window->options().subSpacePriorityInZone, 256);
    EXPECT_TRUE(driver().timer("priorityTimer")->isActive());
}

TEST_F(Priorities, RefusedChangeIsSaidOnceWithWhereToReadHowToAllowIt)
{
    fakes.processes->refused[HighPriorityClass] = u"Permission denied"_s;
    driver().trigger("actionViewStatus");
    answerPriorityChanger([](PriorityDialog& window) {
        const test::DialogDriver changer(window);
        // High from the "Change now" pop-up of this program's row, twice.
        const QString item = u"actionChangeOwnNow%1"_s.arg(HighPriorityClass);
        changer.control<QAction>(qPrintable(item))->trigger();
        changer.control<QAction>(qPrintable(item))->trigger();
        changer.click("cancelButton");
    });
    driver().trigger("actionPriorityChanger");
    const QStringList refusals = driver().statusLines().filter(u"Permission denied"_s);
    ASSERT_EQ(refusals.size(), 1) << driver().statusLines().join(u'\n').toStdString();
    EXPECT_TRUE(refusals.front().contains(u"\"Allowing higher priorities\""_s));
    EXPECT_EQ(fakes.processes->classes[test::FakeProcessPriorities::OwnId], NormalPriorityClass);
}
