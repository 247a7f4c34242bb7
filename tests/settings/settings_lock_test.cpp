// The lock that keeps a second copy away from the settings file, on real files.
#include "settings/SettingsLock.h"

#include "settings/SettingsFile.h"
#include "support/FakeMessageBoxes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

// A failing ASSERT here returns from this helper only; the calling test records the failure and
// carries on.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(SettingsLock, SecondClaimOfTheSameFileSaysSoAndFailsUntilTheFirstEnds)
{
    const test::TempFolder folder;
    const QString path = folder.file(u"Zonarium.ini"_s);
    test::FakeMessageBoxes boxes;
    // Held by pointer so that the first lock can be destroyed in the middle of the test while the
    // second object lives on.
    auto first = std::make_unique<SettingsLock>(path);
    ASSERT_TRUE(claimSettingsFile(*first, boxes));
    EXPECT_TRUE(QFileInfo::exists(path + u".lock"_s));
    EXPECT_TRUE(boxes.asked().empty());

    SettingsLock second(path);
    // The refusal goes to stderr as well as to a message box. The capture spans just this one
    // claim, and fetching the text ends it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(claimSettingsFile(second, boxes));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("already running with the settings file " + path.toStdString()),
              std::string::npos)
        << errors;
    // This must be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked().front().icon, MsgIcon::Warning);
    // The path is expected on the second line of the message; value(1) gives an empty string if
    // there is no such line, so the check fails without a crash.
    EXPECT_EQ(boxes.asked().front().text.split(u'\n').value(1), path);

    // Destroying the first lock releases the file, and the same second object can then claim it.
    first.reset();
    EXPECT_TRUE(claimSettingsFile(second, boxes));
}

TEST(SettingsLock, LockFileThatNamesNoProcessIsTakenOverOnlyWhenOld)
{
    const struct
    {
        const char* name;
        QByteArray content;
        int ageSeconds;
        SettingsLock::Outcome outcome;
    } cases[] = {
        {"empty and old", QByteArray(), 3600, SettingsLock::Outcome::Locked},
        {"junk and old", QByteArray("not a process\n"), 3600, SettingsLock::Outcome::Locked},
        // Another copy may be writing it this very moment.
        {"empty and new", QByteArray(), 0, SettingsLock::Outcome::HeldByAnother},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        const QString path = folder.file(u"Zonarium.ini"_s);
        QFile lockFile(path + u".lock"_s);
        ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(c.content);
        ASSERT_TRUE(lockFile.flush()) << "a later write would make it new again";
        // An age of 3600 puts the modification time one hour back, while 0 leaves it at the
        // present.
        ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-c.ageSeconds),
                                         QFileDevice::FileModificationTime));
        lockFile.close();
        SettingsLock lock(path);
        EXPECT_EQ(lock.tryLock(), c.outcome);
    }
}

TEST(SettingsLock, ClaimMakesTheConfigFolderAndLocksTheTargetOfALink)
{
    const test::TempFolder folder;
    const QString fresh = folder.file(u"config/Zonarium/Zonarium.ini"_s);
    SettingsLock lock(fresh);
    // Neither config nor config/Zonarium exists yet, so the lock has to create both before it can
    // put its own file there.
    EXPECT_EQ(lock.tryLock(), SettingsLock::Outcome::Locked);
    EXPECT_TRUE(QFileInfo::exists(fresh + u".lock"_s));

    // Two names for one file are one set of settings.
    ASSERT_TRUE(QFile::link(fresh, folder.file(u"Zonarium.ini"_s)));
    // The first lock is still held. The link resolves to the same target and so to the same lock
    // file, which is why this attempt is refused.
    SettingsLock throughLink(folder.file(u"Zonarium.ini"_s));
    EXPECT_EQ(throughLink.tryLock(), SettingsLock::Outcome::HeldByAnother);
}

TEST(SettingsLock, ClaimRemovesOnlyTheProgramsOwnLeftoversBesideTheSavedFile)
{
    // The settings are a link into another folder: saves, and so leftovers, happen there.
    const test::TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"real"_s));
    const QString real = folder.file(u"real"_s);
    ASSERT_TRUE(QFile::link(real + u"/Target.ini"_s, folder.file(u"Zonarium.ini"_s)));
    // Only this one of the four lookalikes should go: it is a plain file, named after the link's
    // target and lying beside it. The next one lies beside the link, and the other two are a
    // folder and a link.
    Touch(real + u"/.Target.ini.x1Y2z3"_s);
    Touch(folder.file(u".Zonarium.ini.x1Y2z3"_s));
    ASSERT_TRUE(QDir(real).mkpath(u".Target.ini.Folder"_s));
    ASSERT_TRUE(QFile::link(real + u"/elsewhere"_s, real + u"/.Target.ini.Linked"_s));

    SettingsLock lock(folder.file(u"Zonarium.ini"_s));
    test::FakeMessageBoxes boxes;
    ASSERT_TRUE(claimSettingsFile(lock, boxes));
    // System is needed because Qt lists a link with a missing target only with that flag, and
    // .Target.ini.Linked is such a link.
    const auto entries = [](const QString& path) {
        return QDir(path).entryList(
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    // Target.ini is absent from the list, as a claim creates the lock file but not the settings
    // file.
    EXPECT_EQ(entries(real), (QStringList{u".Target.ini.Folder"_s, u".Target.ini.Linked"_s,
                                          u"Target.ini.lock"_s}));
    EXPECT_EQ(entries(folder.path()),
              (QStringList{u".Zonarium.ini.x1Y2z3"_s, u"Zonarium.ini"_s, u"real"_s}));
}

} // namespace
} // namespace zonarium
