/*
 * Checks how the settings file is written and where it is looked for, on real files in a temporary
 * folder. The first tests save through writeFileAtomically and then look at the bytes, the
 * permission bits and the folder's entries, after successful and failed saves. The others ask for
 * the settings path under different program folders, environment variables and an override. Umask,
 * environment and override belong to the whole process, so a test that changes one puts it back
 * before it ends.
 */
#include "settings/SettingsFile.h"

#include "support/TempFolder.h"
#include "support/WithoutRootFileAccess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

mode_t ModeOf(const QString& path)
{
    // The mask drops the file type and keeps the permission bits, so a plain file with rw for its
    // owner gives 0600. A failed stat gives 0, which cannot pass for the expected mode.
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList EntriesOf(const QString& folder)
{
    // Hidden entries are listed too, so a temporary file with a leading dot would show up in the
    // comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

TEST(SettingsFile, NewFileIsForItsOwnerOnlyWhateverTheUmask)
{
    const test::TempFolder folder;
    const QString path = folder.file(u"sub/Zonarium.ini"_s);
    // With a umask of 0 the system strips no bits, so 0600 can only come from the writer itself.
    // The old mask returns before the ASSERT, because a failing ASSERT leaves the function at
    // once.
    const mode_t oldMask = ::umask(0);
    const bool written = writeFileAtomically(path, QByteArray("[A]\r\n"));
    ::umask(oldMask);
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\r\n"));
    EXPECT_EQ(ModeOf(path), mode_t{0600});
}

// A portable file made with touch is readable by everyone; once saved it holds passwords.
TEST(SettingsFile, ReplacedFileIsForItsOwnerOnlyWhateverItsOldMode)
{
    const test::TempFolder folder;
    const QString path = folder.file(u"Zonarium.ini"_s);
    // 0400 is among the modes because the save must replace even a file its owner may not write
    // to.
    for (const mode_t mode : {mode_t{0644}, mode_t{0666}, mode_t{0640}, mode_t{0604}, mode_t{0755},
                              mode_t{0400}, mode_t{0600}}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(writeFileAtomically(path, QByteArray("old")));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(writeFileAtomically(path, QByteArray("new")));
        EXPECT_EQ(ReadBytes(path), QByteArray("new"));
        EXPECT_EQ(ModeOf(path), mode_t{0600});
    }
    // Fourteen saves, two for each of the seven modes, must leave no temporary file behind.
    EXPECT_EQ(EntriesOf(folder.path()), QStringList{u"Zonarium.ini"_s});
}

TEST(SettingsFile, SymbolicLinkIsFollowed)
{
    const test::TempFolder folder;
    const QString target = folder.file(u"real.ini"_s);
    const QString link = folder.file(u"Zonarium.ini"_s);
    ASSERT_TRUE(writeFileAtomically(target, QByteArray("old")));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    ASSERT_TRUE(writeFileAtomically(link, QByteArray("new")));
    // Renaming a new file over the link would turn it into a plain file and leave the target with
    // the old text.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(target), QByteArray("new"));
    EXPECT_EQ(ModeOf(target), mode_t{0600});
}

TEST(SettingsFile, FolderInThePlaceOfTheFileFailsAndStays)
{
    const test::TempFolder folder;
    // The folder inside makes Zonarium.ini a folder that is not empty, and it must still be there
    // after the failed save.
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"Zonarium.ini/inside"_s));
    QString error;
    EXPECT_FALSE(writeFileAtomically(folder.file(u"Zonarium.ini"_s), QByteArray("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder.file(u"Zonarium.ini/inside"_s)).isDir());
    EXPECT_EQ(EntriesOf(folder.path()), QStringList{u"Zonarium.ini"_s});
}

TEST(SettingsFile, ReadOnlyFolderFailsAndLeavesTheOldFileWhole)
{
    // Root may write into a folder whatever its mode, so the refusal tested here needs a process
    // without that right. A true result ends the test at this point.
    if (test::RanWithoutRootFileAccess()) {
        return;
    }
    const test::TempFolder folder;
    const QString path = folder.file(u"Zonarium.ini"_s);
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("old")));
    const QByteArray folderName = QFile::encodeName(folder.path());
    // With 0500 the folder can be listed and entered, but no entry can be created or renamed in
    // it. The old file itself stays writable for its owner, so a writer that fell back to
    // overwriting it in place would be caught below.
    ASSERT_EQ(::chmod(folderName.constData(), 0500), 0);
    QString error;
    // The result is kept and checked later, so that the folder is writable again even when the
    // check fails.
    const bool written = writeFileAtomically(path, QByteArray("new"), &error);
    ::chmod(folderName.constData(), 0700);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
    EXPECT_EQ(EntriesOf(folder.path()), QStringList{u"Zonarium.ini"_s});
}

// Puts an environment variable back when the test ends.
class SavedVariable final
{
public:
    // Whether the variable was set is stored apart from its value, as qgetenv returns an empty
    // array both for an unset variable and for an empty one. The name is kept as a pointer, so it
    // must outlive the object; the tests pass literals.
    explicit SavedVariable(const char* name)
        : m_name(name), m_set(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~SavedVariable()
    {
        if (m_set) {
            qputenv(m_name, m_value);
        } else {
            qunsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* m_name;
    bool m_set;
    QByteArray m_value;
};

TEST(SettingsFile, PathIsBesideTheProgramOnlyWhenAZonariumIniIsThere)
{
    // Read-only folders are among the rows: their rights must not matter.
    if (test::RanWithoutRootFileAccess()) {
        return;
    }
    const SavedVariable config("XDG_CONFIG_HOME");
    const test::TempFolder folder;
    // Pointing the config folder into the temporary one makes the fallback path known and keeps
    // the user's own settings out of the test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.file(u"config"_s)));
    const QString configured = folder.file(u"config/Zonarium/Zonarium.ini"_s);
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"empty"_s));
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"portable"_s));
    ASSERT_TRUE(writeFileAtomically(folder.file(u"portable/Zonarium.ini"_s), QByteArray()));
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"linked"_s));
    // elsewhere.ini is never created, so this link dangles.
    ASSERT_TRUE(
        QFile::link(folder.file(u"elsewhere.ini"_s), folder.file(u"linked/Zonarium.ini"_s)));
    // This entry differs in case and is a folder, so it must not count as the settings file.
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"other/zonarium.ini"_s));
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"read-only"_s));
    ASSERT_TRUE(writeFileAtomically(folder.file(u"read-only/Zonarium.ini"_s), QByteArray()));
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"read-only empty"_s));
    // The rights are taken away only now, since the file inside could not be created afterwards.
    for (const QString& name : {u"read-only"_s, u"read-only empty"_s}) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder.file(name)).constData(), 0500), 0);
    }

    const std::pair<QString, QString> rows[] = {
        // A writable folder is not reason enough: a build folder would keep the passwords.
        {u"empty"_s, configured},
        {u"portable"_s, folder.file(u"portable/Zonarium.ini"_s)},
        // A link the player made counts even before its target exists.
        {u"linked"_s, folder.file(u"linked/Zonarium.ini"_s)},
        {u"other"_s, configured},
        {u"missing"_s, configured},
        // A portable copy on read-only media stays portable; its saves fail and say so.
        {u"read-only"_s, folder.file(u"read-only/Zonarium.ini"_s)},
        {u"read-only empty"_s, configured},
    };
    // EXPECT lets the loop go on after a wrong row, so the rights are put back below in any case.
    for (const auto& [programFolder, path] : rows) {
        EXPECT_EQ(settingsFilePathFor(folder.file(programFolder)), path)
            << programFolder.toStdString();
    }
    for (const QString& name : {u"read-only"_s, u"read-only empty"_s}) {
        ::chmod(QFile::encodeName(folder.file(name)).constData(), 0700);
    }
    EXPECT_EQ(settingsFilePathFor(QString()), configured);
    // The program's own folder is the one asked about, afresh on every call.
    EXPECT_EQ(settingsFilePath(), settingsFilePathFor(QCoreApplication::applicationDirPath()));
}

TEST(SettingsFile, PathFallsBackToTheConfigFolder)
{
    const SavedVariable config("XDG_CONFIG_HOME");
    const SavedVariable home("HOME");
    const test::TempFolder folder;
    // This folder is never made, so nothing can lie beside the program and the config folder has
    // to be used.
    const QString gone = folder.file(u"no such folder"_s);

    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.file(u"config"_s)));
    EXPECT_EQ(settingsFilePathFor(gone), folder.file(u"config/Zonarium/Zonarium.ini"_s));

    // Unset, empty or relative: ~/.config, as the XDG rules say.
    qputenv("HOME", QFile::encodeName(folder.path()));
    for (const char* value : {"", "relative/config"}) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(settingsFilePathFor(gone), folder.file(u".config/Zonarium/Zonarium.ini"_s));
    }
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settingsFilePathFor(gone), folder.file(u".config/Zonarium/Zonarium.ini"_s));
}

TEST(SettingsFile, OverrideWinsUntilCleared)
{
    const QString usual = settingsFilePath();
    // The override is returned as given, relative path included. It stays until an empty one
    // clears it, and without the clearing below later tests would see it.
    setSettingsFilePathOverride(u"elsewhere/Test.ini"_s);
    EXPECT_EQ(settingsFilePath(), u"elsewhere/Test.ini"_s);
    setSettingsFilePathOverride({});
    EXPECT_EQ(settingsFilePath(), usual);
}

} // namespace
} // namespace zonarium
