// A save that fails when the window closes: the player decides, a signal ends unsaved.
#include "MainWindowFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zonarium::test {
namespace {

// Closing the window or ending by a signal first tries to save. The tests read the outcome from
// the file on disk, the message boxes asked, standard error and fakes.quitCalls, which gets 0
// after a save and 1 without one.
class SaveAtClose : public MainWindowFixture
{
protected:
    // A folder in the place of the settings file makes every save fail until it goes.
    void breakTheFile() { ASSERT_TRUE(QDir().mkpath(settingsPath() + u"/in the way"_s)); }
    // The removal is recursive because breakTheFile() puts a folder inside the folder. A plain
    // settings file at this path is left alone, so a case that saved needs QFile::remove() as
    // well.
    void repairTheFile() { QDir(settingsPath()).removeRecursively(); }
    // A folder at the path is no file, so a broken save can't pass for a good one.
    bool saved() const { return QFileInfo(settingsPath()).isFile(); }
};

TEST_F(SaveAtClose, PlayerIsAskedAndChoosesToRetryOrToCloseAnyway)
{
    const struct
    {
        const char* name;
        std::vector<MsgResult> answers;
        // Before which question (counted from 1) the player frees the file; 0 for never.
        size_t repairedAt;
        size_t questions;
        bool saved;
        int status;
    } cases[] = {
        {"close anyway", {MsgResult::CloseAnyway}, 0, 1, false, 1},
        {"retry after freeing the file", {MsgResult::Retry}, 1, 1, true, 0},
        {"retry in vain, then close",
         {MsgResult::Retry, MsgResult::Retry, MsgResult::CloseAnyway},
         0,
         3,
         false,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWindow();
        breakTheFile();
        // The list is shared by the cases: without this the second would find {1, 0} where it
        // expects {0}.
        fakes.quitCalls->clear();
        // Answers are queued before close(), which asks its questions before it returns.
        for (const MsgResult answer : c.answers) {
            driver().answerMessageBox(answer);
        }
        // The count already includes the box on show. With repairedAt 1 the folder goes during the
        // first question, so its Retry succeeds; 0 never matches.
        fakes.messageBoxes->whileShown([&] {
            if (driver().askedMessageBoxes().size() == c.repairedAt) {
                repairTheFile();
            }
        });
        window->close();

        const auto& asked = driver().askedMessageBoxes();
        ASSERT_EQ(asked.size(), c.questions);
        EXPECT_EQ(asked.front().buttons, MsgButtons::RetryCloseAnyway);
        EXPECT_EQ(asked.front().icon, MsgIcon::Critical);
        EXPECT_EQ(asked.front().defaultButton, 0) << "Retry is the default";
        // The reason names the file, and the answer's consequence is said.
        EXPECT_TRUE(asked.front().text.contains(settingsPath()))
            << asked.front().text.toStdString();
        EXPECT_EQ(saved(), c.saved);
        EXPECT_EQ(*fakes.quitCalls, std::vector<int>{c.status});
        window.reset();
        // Both removals are needed: the first clears the folder of an unsaved case, the second the
        // file of a saved one.
        repairTheFile();
        QFile::remove(settingsPath());
    }
}

TEST_F(SaveAtClose, SignalWritesTheReasonToStandardErrorAndEndsWithOne)
{
    breakTheFile();
    // Capture starts before the signal's close so that the reason it writes is caught.
    testing::internal::CaptureStderr();
    window->closeForSignal();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(driver().askedMessageBoxes().empty());
    EXPECT_NE(errors.find("can't save the settings"), std::string::npos) << errors;
    EXPECT_NE(errors.find(settingsPath().toStdString()), std::string::npos) << errors;
    EXPECT_EQ(*fakes.quitCalls, std::vector<int>{1});
}

TEST_F(SaveAtClose, SignalWhileThePlayerIsAskedEndsUnsavedOnce)
{
    breakTheFile();
    // The signal arrives inside close(), while the box is still open. The Retry queued below must
    // then neither ask again nor add a second quit status.
    fakes.messageBoxes->whileShown([&] { window->closeForSignal(); });
    driver().answerMessageBox(MsgResult::Retry);
    testing::internal::CaptureStderr();
    window->close();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(driver().askedMessageBoxes().size(), 1u);
    EXPECT_NE(errors.find("can't save the settings"), std::string::npos) << errors;
    EXPECT_EQ(*fakes.quitCalls, std::vector<int>{1});
}

TEST_F(SaveAtClose, SignalWithASaveThatWorksEndsWithZeroAndSaysNothing)
{
    testing::internal::CaptureStderr();
    window->closeForSignal();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string());
    // The file must exist as well, since status 0 and silence alone would not show that anything
    // was written.
    EXPECT_TRUE(saved());
    EXPECT_EQ(*fakes.quitCalls, std::vector<int>{0});
}

} // namespace
} // namespace zonarium::test
