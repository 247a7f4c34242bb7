// The File menu's commands over the settings file, the hate list, and the file comment.
#include "MainWindowFixture.h"

#include "app/FileCommentWindow.h"
#include "app/StatusLogView.h"
#include "dialogs/InputDialog.h"
#include "settings/ProfileStore.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace zonarium;
using SettingsCommands = zonarium::test::MainWindowFixture;

namespace {

// Reads the file from disk with a store of its own, so it shows what was written and not what the
// window holds. A key that is absent gives "<missing>", which keeps it apart from a key with an
// empty value.
QString savedValue(const QString& path, const QString& section, const QString& key)
{
    ProfileStore store(path);
    store.load();
    return store.readValue(section, key, u"<missing>"_s);
}

} // namespace

TEST_F(SettingsCommands, DefaultSettingsAsksFirstAndPutsTheDefaultsBack)
{
    // Three things are moved away from the start state: the status log is shown, a server is added
    // and a zone is added. The first two must be reset by the command, and the zone must survive
    // it.
    driver().trigger("actionViewStatus");
    driver().directoryServerBox()->addItem(u"my.server"_s);
    addZones({u"+Kept"_s});

    // The answer has to be queued before the trigger, because the command asks its question while
    // it runs.
    driver().answerMessageBox(MsgResult::No);
    driver().trigger("actionDefaultSettings");
    ASSERT_EQ(driver().askedMessageBoxes().size(), 1u);
    const MsgBoxRequest& question = driver().askedMessageBoxes().front();
    EXPECT_EQ(question.text, u"Replace current settings with default settings ?"_s);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.icon, MsgIcon::Question);
    // Buttons are counted from 0, so in a Yes/No box 1 is No and a stray Enter replaces nothing.
    EXPECT_EQ(question.defaultButton, 1) << "No is the default";
    EXPECT_TRUE(driver().statusLog()->isVisible()) << "No changes nothing";
    EXPECT_EQ(driver().directoryServerBox()->count(), 1);

    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionDefaultSettings");
    EXPECT_FALSE(driver().action("actionViewStatus")->isChecked());
    EXPECT_FALSE(driver().statusLog()->isVisible());
    EXPECT_TRUE(driver().commentPane()->isVisible());
    EXPECT_GE(driver().directoryServerBox()->count(), 5);
    EXPECT_EQ(driver().directoryServerBox()->currentIndex(), 0);
    EXPECT_EQ(driver().directoryServerBox()->itemText(0), u"sscentral.sscuservers.net"_s);
    // The settings file measures the window in units of 15 to a pixel, and the frame is included:
    // 6900 / 15 is 460 pixels wide and 9465 / 15 is 631 high.
    EXPECT_EQ(window->frameGeometry().width() * 15, 6900);
    EXPECT_EQ(window->frameGeometry().height() * 15, 9465);
    EXPECT_EQ(window->zones().count(), 1) << "the zone list is not a default";
}

TEST_F(SettingsCommands, ServersBeyondTheListLeaveTheFile)
{
    // Twelve servers saved, then the defaults put back and saved: Server10 to Server12 go,
    // so the next load lists the built-in servers and nothing after them.
    for (int i = 1; i <= 12; ++i) {
        // The box starts empty, so the entry added in round i is saved under the number i, and
        // Server12 holds server12.example.
        driver().directoryServerBox()->addItem(u"server"_s + QString::number(i) + u".example"_s);
    }
    driver().trigger("actionSaveSettings");
    // Checks that the long list really reached the file; otherwise the later test for a missing
    // Server10 would prove nothing.
    ASSERT_EQ(savedValue(settingsPath(), u"Directory Servers"_s, u"Server12"_s),
              u"server12.example"_s);
    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionDefaultSettings");
    // Taken after the reset and before the save, to compare with what the reload lists. Stale
    // numbered keys would show as extra servers at the end.
    const QStringList builtIn = driver().servers();
    driver().trigger("actionSaveSettings");
    EXPECT_EQ(savedValue(settingsPath(), u"Directory Servers"_s, u"Server10"_s), u"<missing>"_s);

    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionLoadSettings");
    EXPECT_EQ(driver().servers(), builtIn);
}

TEST_F(SettingsCommands, LoadSettingsReplacesWhatChangedSinceTheSave)
{
    // The leading plus marks a zone as online and is not part of its name: it comes back below as
    // "Saved" and counts as 1 online in the title.
    addZones({u"+Saved"_s});
    driver().trigger("actionSaveSettings");
    addZones({u"Unsaved"_s});

    driver().answerMessageBox(MsgResult::No);
    driver().trigger("actionLoadSettings");
    // After No, both the saved and the unsaved zone are still there.
    EXPECT_EQ(window->zones().count(), 2);
    EXPECT_EQ(driver().askedMessageBoxes().back().text,
              u"Replace current settings with previous settings ?"_s);

    driver().answerMessageBox(MsgResult::Yes);
    driver().trigger("actionLoadSettings");
    ASSERT_EQ(window->zones().count(), 1);
    EXPECT_EQ(window->zones().at(0).name, u"Saved"_s);
    // The online state comes back from the file too, and the title is counted again after the
    // load.
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 1 online, 1 total zones"_s);
}

TEST_F(SettingsCommands, EditIniFileOpensTheRealFileWithoutAShell)
{
    driver().trigger("actionEditSettingsFile");
    ASSERT_EQ(fakes.programs->started().size(), 1u);
    EXPECT_EQ(fakes.programs->started()[0].program, u"xdg-open"_s);
    // The path is a single entry of the argument list, so spaces or special characters in it are
    // not split or interpreted.
    EXPECT_EQ(fakes.programs->started()[0].arguments, QStringList{settingsPath()});
    EXPECT_TRUE(driver().askedMessageBoxes().empty());
}

TEST_F(SettingsCommands, EditIniFileFailureOffersRetry)
{
    // With the program registered, the failed start is reported with its error text. Without this
    // line the same failure gives the message about a missing package, as the next test shows.
    fakes.programs->addProgram(u"xdg-open"_s, u"/usr/bin/xdg-open"_s);
    fakes.programs->failStartsWith(u"No such file or directory"_s);
    // Two answers for two boxes: Retry starts the program again, which fails again, and Cancel
    // ends the loop.
    driver().answerMessageBox(MsgResult::Retry);
    driver().answerMessageBox(MsgResult::Cancel);
    driver().trigger("actionEditSettingsFile");
    ASSERT_EQ(driver().askedMessageBoxes().size(), 2u) << "Retry runs the command again";
    const MsgBoxRequest& box = driver().askedMessageBoxes().front();
    EXPECT_EQ(box.text,
              u"Error:  No such file or directory\n\nCouldn't open the settings file\n\n"_s +
                  settingsPath());
    EXPECT_EQ(box.buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(box.icon, MsgIcon::Information);
}

TEST_F(SettingsCommands, AMissingXdgOpenIsNamedWithItsPackage)
{
    // No addProgram() here, so xdg-open can't be found. The box then names the package to install
    // instead of the system's error text.
    fakes.programs->failStartsWith(u"No such file or directory"_s);
    driver().answerMessageBox(MsgResult::Cancel);
    driver().trigger("actionEditSettingsFile");
    ASSERT_EQ(driver().askedMessageBoxes().size(), 1u);
    EXPECT_EQ(driver().askedMessageBoxes().front().text,
              u"Couldn't open the settings file\n\n"_s + settingsPath() +
                  u"\n\nThe command xdg-open is missing: install the package xdg-utils."_s);
}

TEST_F(SettingsCommands, HateListRemovesListedZonesOnlyWhenApplied)
{
    // Against the list "beta", "Beta" and "beta" go whatever their case. "Beta Zone" stays, as the
    // whole name has to occur in the list, not the list in the name.
    addZones({u"+Beta"_s, u"Beta Zone"_s, u"beta"_s, u"Alpha"_s});
    // The list is applied when its input box is accepted as it stands.
    const auto applyHateList = [this] {
        // The click is queued as a callback because the input box is open only while the command
        // below runs.
        driver().answerInputBox(
            [this](InputDialog& box) { driver().control<QPushButton>(box, "okButton")->click(); });
        driver().trigger("actionHateList");
    };
    // Setting the option alone removes nothing; the zones go when the box is accepted.
    window->options().hateList = u"beta"_s;
    applyHateList();
    EXPECT_EQ(driver().names(), (QStringList{u"Beta Zone"_s, u"Alpha"_s}));
    // The one online zone was "+Beta", so the online count drops to 0.
    EXPECT_EQ(window->windowTitle(), u"Zonarium - 0 online, 2 total zones"_s);

    window->options().hateList.clear();
    // A nameless zone joins the two left over, which makes three. It has to survive the empty list
    // and then go with the first list that has any text.
    addZones({u""_s});
    applyHateList();
    EXPECT_EQ(window->zones().count(), 3) << "an empty list removes nothing";
    window->options().hateList = u"anything"_s;
    applyHateList();
    EXPECT_EQ(window->zones().count(), 2) << "a zone with no name is listed in any text";
}

TEST_F(SettingsCommands, FileCommentStoresLinesAsThornsOnlyOnTheCheckMark)
{
    // In the options a line break is stored as the character U+00FE, and the editor shows it as a
    // real line break.
    window->options().fileComment = u"one\u00fetwo"_s;
    driver().trigger("actionFileComment");
    auto* comment = driver().find<FileCommentWindow>("FileCommentWindow");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(driver().control<QPlainTextEdit>(*comment, "commentEdit")->toPlainText(),
              u"one\ntwo"_s);
    EXPECT_EQ(comment->windowTitle(), u"File Comment"_s);
    EXPECT_FALSE(comment->windowFlags() & Qt::WindowCloseButtonHint);
    // It opens ready for typing, and its picture buttons name their keys.
    EXPECT_EQ(comment->focusWidget(), driver().control<QPlainTextEdit>(*comment, "commentEdit"));
    EXPECT_TRUE(driver().control<QPushButton>(*comment, "okButton")->toolTip().contains(
        u"Alt+Enter"_s));
    EXPECT_TRUE(
        driver().control<QPushButton>(*comment, "closeButton")->toolTip().contains(u"Esc"_s));

    // Opening it again only brings it to the front: typed text stays.
    driver().control<QPlainTextEdit>(*comment, "commentEdit")->setPlainText(u"a\nb\nc"_s);
    // The text was changed but not stored, so a second window or a reload from the options would
    // show "one" and "two" again.
    driver().trigger("actionFileComment");
    EXPECT_EQ(window->findChildren<FileCommentWindow*>().size(), 1);
    EXPECT_EQ(driver().control<QPlainTextEdit>(*comment, "commentEdit")->toPlainText(),
              u"a\nb\nc"_s);

    driver().control<QPlainTextEdit>(*comment, "commentEdit")->setFocus();
    QTest::keyClick(driver().control<QPlainTextEdit>(*comment, "commentEdit"), Qt::Key_Escape);
    EXPECT_EQ(window->options().fileComment, u"one\u00fetwo"_s) << "Esc keeps the old comment";

    driver().trigger("actionFileComment");
    // The pointer is looked up again because Esc closed the window it pointed to.
    comment = driver().find<FileCommentWindow>("FileCommentWindow");
    ASSERT_NE(comment, nullptr);
    driver().control<QPlainTextEdit>(*comment, "commentEdit")->setPlainText(u"a\nb\nc"_s);
    // Alt+Enter stores like the check mark: the two line breaks of "a\nb\nc" become two thorns.
    QTest::keyClick(driver().control<QPlainTextEdit>(*comment, "commentEdit"), Qt::Key_Return,
                    Qt::AltModifier);
    EXPECT_EQ(window->options().fileComment, u"a\u00feb\u00fec"_s);
}

TEST_F(SettingsCommands, FileCommentKeysAndLayout)
{
    driver().trigger("actionFileComment");
    auto* comment = driver().find<FileCommentWindow>("FileCommentWindow");
    ASSERT_NE(comment, nullptr);
    // The same 15 units to a pixel: 5430 / 15 is 362 and 2610 / 15 is 174.
    EXPECT_EQ(comment->size(), QSize(5430 / 15, 2610 / 15));
    // The comment takes the window below the buttons, and grows with it.
    auto* edit = driver().control<QPlainTextEdit>(*comment, "commentEdit");
    const QSize before = edit->size();
    EXPECT_GT(edit->y(), driver().control<QPushButton>(*comment, "okButton")->geometry().bottom());
    comment->resize(comment->size() + QSize(40, 30));
    // The layout resizes the editor through posted events, so they must run before its size is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(edit->size(), before + QSize(40, 30));

    driver().control<QPlainTextEdit>(*comment, "commentEdit")->setFocus();
    QTest::keyClick(driver().control<QPlainTextEdit>(*comment, "commentEdit"), Qt::Key_Return);
    QTest::keyClicks(driver().control<QPlainTextEdit>(*comment, "commentEdit"), u"x"_s);
    EXPECT_EQ(driver().control<QPlainTextEdit>(*comment, "commentEdit")->toPlainText(), u"\nx"_s)
        << "Enter is a new line";
    // Enter depends on the focus: in the editor it adds a line, on a button it presses that
    // button. Here it stores "\nx" as a thorn and "x".
    driver().control<QPushButton>(*comment, "okButton")->setFocus();
    QTest::keyClick(driver().control<QPushButton>(*comment, "okButton"), Qt::Key_Return);
    EXPECT_EQ(window->options().fileComment, u"\u00fex"_s);

    driver().trigger("actionFileComment");
    comment = driver().find<FileCommentWindow>("FileCommentWindow");
    ASSERT_NE(comment, nullptr);
    driver().control<QPlainTextEdit>(*comment, "commentEdit")->setPlainText(u"changed"_s);
    // Enter on the focused cross presses it, so the window closes and "changed" is dropped.
    driver().control<QPushButton>(*comment, "closeButton")->setFocus();
    QTest::keyClick(driver().control<QPushButton>(*comment, "closeButton"), Qt::Key_Return);
    EXPECT_EQ(window->options().fileComment, u"\u00fex"_s) << "the cross does not store";
}
