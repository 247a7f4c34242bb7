#include "app/GameFolderCommands.h"

#include "app/OpenInEditor.h"
#include "core/ZoneTable.h"
#include "game/PathHelpers.h"
#include "game/Registry.h"
#include "game/WinePaths.h"
#include "game/ZoneFiles.h"
#include "platform/widgets/Platform.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "wine/GameLauncher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <deque>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Deep enough for "Program Files (x86)\Continuum\" and the like, shallow enough not to walk
// the whole of Windows' own folders.
constexpr int GameSearchDepth = 4;

QStringList filters()
{
    return {u"LST Files (*.lst)"_s, u"All Files (*.*)"_s};
}

// The shallowest folder under drive_c that holds subspace.exe (in any letter case), else
// drive_c itself.
QString folderWithGame(const QString& prefix)
{
    const QString driveC = prefix + u"/drive_c"_s;
    std::deque<std::pair<QString, int>> folders{{driveC, 0}};
    while (!folders.empty()) {
        const auto [folder, depth] = folders.front();
        folders.pop_front();
        const QDir dir(folder);
        const QStringList files = dir.entryList(QDir::Files | QDir::NoSymLinks);
        for (const QString& name : files) {
            if (name.compare(u"subspace.exe"_s, Qt::CaseInsensitive) == 0) {
                return folder + u'/';
            }
        }
        if (depth < GameSearchDepth) {
            const QStringList subfolders =
                dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
            for (const QString& name : subfolders) {
                folders.emplace_back(folder + u'/' + name, depth + 1);
            }
        }
    }
    return QFileInfo(driveC).isDir() ? driveC + u'/' : QString();
}

// What the game folder is and where Wine puts it, in the dialog that asks for it.
QString gameFolderQuestion(const QString& prefix)
{
    QString shown = prefix;
    const QString home = QDir::homePath();
    if (shown.startsWith(home + u'/')) {
        shown = u'~' + shown.mid(home.size());
    }
    const QString driveC = shown + u"/drive_c/"_s;
    return u"Choose the SubSpace folder: the folder where SubSpace is installed, the one that "_s
           u"holds its program, subspace.exe.\n"_s
           u"Wine installs it inside its prefix, usually in "_s +
           driveC + u"Program Files/SubSpace, or with Continuum in its folder under "_s + driveC +
           u"Program Files (x86).\n"_s
           u"Cancel to choose it later with Options > SubSpace Path..."_s;
}

// Backups live beside the settings file: the program's own folder when it keeps its
// settings there, else its folder of the user's settings.
QString programFolder()
{
    return QFileInfo(settingsFilePath()).absolutePath();
}

} // namespace

GameFolderCommands::GameFolderCommands(QWidget* dialogParent, Platform& platform, ProgramOptions& options,
                                       ZoneTable& zones, QObject* parent)
    : QObject(parent), m_dialogParent(dialogParent), m_platform(platform), m_options(options), m_zones(zones)
{
}

void GameFolderCommands::RememberedDialog::remember(const QString& path, const FileDialogAnswer& answer)
{
    folder = path;
    filterIndex = answer.filterIndex;
}

std::optional<FileDialogAnswer> GameFolderCommands::showFileDialog(FileDialogRequest request,
                                                                   const RememberedDialog& remembered)
{
    request.filterIndex = remembered.filterIndex;
    return m_platform.fileDialogs->show(m_dialogParent, request);
}

QString GameFolderCommands::existingGameFolder(const QString& setting, const QString& fallback)
{
    const QString prefix = winePrefixFolder();
    if (isWindowsPath(setting) &&
        !QFileInfo(prefix + u"/dosdevices/"_s + setting[0].toLower() + u':').isDir()) {
        return fallback;
    }
    return existingFolderOf(resolveGamePath(setting, prefix), fallback);
}

QString GameFolderCommands::gameDialogFolder() const
{
    const QString folder = existingGameFolder(m_options.subSpacePath, m_gameFolderDialog.folder);
    return folder.isEmpty() ? folderWithGame(winePrefixFolder()) : folder;
}

QString GameFolderCommands::favoriteListPath()
{
    return gameFilePath(m_options.subSpacePath, u"Favorite.lst"_s, winePrefixFolder());
}

bool GameFolderCommands::hasGameFolder() const
{
    return !existingGameFolder(m_options.subSpacePath, QString()).isEmpty();
}

void GameFolderCommands::settle()
{
    if (m_folderAsked || hasGameFolder()) {
        offerBackupOnce();
        return;
    }
    // The folder is asked for once a run; Cancel means "later", which the next start honours
    // by asking again while none is stored. A chosen folder brings the backup question itself.
    m_folderAsked = true;
    chooseGameFolder();
    if (!hasGameFolder()) {
        Q_EMIT statusLine(gameFolderNeededText());
    }
}

void GameFolderCommands::offerBackupOnce()
{
    // Asked only about a Favorite.lst that is there to lose, in a game folder that is known.
    if (m_options.warningGiven || !hasGameFolder() || !fileExists(favoriteListPath())) {
        return;
    }
    // Set before the box, so the warning comes once per settings file whatever the answer.
    m_options.warningGiven = true;
    const MsgResult answer = m_platform.messageBoxes->show(
        m_dialogParent,
        {u"Would you like to backup your Favorite.lst file ?\n"
         u"You must back it up if you want to keep it when not using this program.\n\n"
         u"When you enter a zone from this program, SubSpace's favorite list is "
         u"overwritten with that 1 zone."_s,
         MsgButtons::YesNo, MsgIcon::Warning, 0});
    if (answer == MsgResult::Yes) {
        backupFavorites();
    }
}

void GameFolderCommands::chooseGameFolder()
{
    FileDialogRequest request;
    request.mode = FileDialogMode::Folder;
    request.title = u"SubSpace Path"_s;
    request.initialFolder = gameDialogFolder();
    request.showHidden = true;
    request.message = gameFolderQuestion(winePrefixFolder());
    const auto answer = showFileDialog(std::move(request), m_gameFolderDialog);
    if (!answer) {
        return;
    }
    // Stored as a file's folder always was: ending in "/".
    QString chosen = existingFolderOf(answer->path, QString());
    if (!chosen.isEmpty() && !chosen.endsWith(u'/')) {
        chosen += u'/';
    }
    m_options.subSpacePath = chosen;
    m_gameFolderDialog.remember(m_options.subSpacePath, *answer);
    offerBackupOnce();
}

bool GameFolderCommands::copyFavoriteList(const QString& from, const QString& to, const QString& what)
{
    // Read whole, then written through a temporary file: a failed copy leaves the target as
    // it was, and copying a file onto itself keeps it.
    QFile source(from);
    QString error;
    QString failedPath = from;
    if (source.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = source.readAll();
        QSaveFile target(to);
        if (target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() &&
            target.commit()) {
            return true;
        }
        error = target.errorString();
        failedPath = to;
    } else {
        error = source.errorString();
    }
    m_platform.messageBoxes->show(m_dialogParent, {u"Couldn't "_s + what + u" Favorite.lst\n\n"_s +
                                                       failedPath + u'\n' + error,
                                                   MsgButtons::Ok, MsgIcon::Warning, 0});
    return false;
}

void GameFolderCommands::backupFavorites()
{
    const QString source = favoriteListPath();
    FileDialogRequest request;
    request.mode = FileDialogMode::Save;
    request.title = u"Backup "_s + source;
    request.filters = filters();
    request.initialFolder = existingFolderOf(programFolder(), m_backupDialog.folder);
    request.initialName = backupFileName(m_platform.clock->now());
    request.defaultSuffix = u"lst"_s;
    request.confirmOverwrite = true;
    const auto answer = showFileDialog(std::move(request), m_backupDialog);
    if (!answer) {
        return;
    }
    copyFavoriteList(source, answer->path, u"back up"_s);
    m_backupDialog.remember(answer->path, *answer);
}

void GameFolderCommands::restoreFavorites()
{
    FileDialogRequest request;
    request.title = u"Restore Favorite.lst"_s;
    request.filters = filters();
    request.initialFolder = existingFolderOf(programFolder(), m_backupDialog.folder);
    request.mustExist = true;
    const auto answer = showFileDialog(std::move(request), m_backupDialog);
    if (!answer) {
        return;
    }
    const QString target = favoriteListPath();
    // With no Favorite.lst there is nothing to lose, so the backup goes into place unasked.
    const bool copy =
        !fileExists(target) ||
        m_platform.messageBoxes->show(m_dialogParent,
                                      {target + u"\nThis file already exists. Overwrite?"_s,
                                       MsgButtons::YesNo, MsgIcon::Warning, 0}) == MsgResult::Yes;
    if (copy) {
        copyFavoriteList(answer->path, target, u"restore"_s);
    }
    m_backupDialog.remember(answer->path, *answer);
}

void GameFolderCommands::editFavorites()
{
    // A retry asks for the game folder again first, as the first try did.
    openInEditor(
        m_dialogParent, *m_platform.programs, *m_platform.messageBoxes,
        [this] {
            if (!hasGameFolder()) {
                chooseGameFolder();
            }
            return favoriteListPath();
        },
        u"Couldn't edit Favorite.lst file"_s);
}

void GameFolderCommands::importFavorites()
{
    importZoneFile(ZoneFileKind::FavoriteLst);
}

void GameFolderCommands::importZoneDat()
{
    importZoneFile(ZoneFileKind::ZoneDat);
}

void GameFolderCommands::importZoneFile(ZoneFileKind kind)
{
    const bool zoneDat = kind == ZoneFileKind::ZoneDat;
    FileDialogRequest request;
    if (zoneDat) {
        request.title = u"Import Continuum Zone.dat"_s;
        request.filters = QStringList{u"DAT Files (*.dat)"_s, u"All Files (*.*)"_s};
        request.initialFolder =
            existingGameFolder(m_options.continuumPath, m_zoneDatDialog.folder);
        request.initialName = u"Zone.dat"_s;
    } else {
        request.title = u"Import SubSpace Favorite.lst"_s;
        request.filters = QStringList{u"LST Files (*.lst)"_s, u"All Files (*.*)"_s};
        request.initialFolder = gameDialogFolder();
        request.initialName = u"Favorite.lst"_s;
    }
    const auto answer = showFileDialog(std::move(request), zoneDat ? m_zoneDatDialog : m_gameFolderDialog);
    if (!answer) {
        return;
    }
    if (zoneDat) {
        // Remembered before the open, so a file that then can't be read still moves it.
        m_options.continuumPath = existingFolderOf(answer->path, QString());
        m_zoneDatDialog.remember(m_options.continuumPath, *answer);
    }

    QFile file(answer->path);
    while (!file.open(QIODevice::ReadOnly)) {
        const MsgResult retry = m_platform.messageBoxes->show(
            m_dialogParent, {answer->path + u'\n' + file.errorString(), MsgButtons::RetryCancel,
                             MsgIcon::Information, 0});
        if (retry != MsgResult::Retry) {
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const ZoneFileContents contents = readZoneFile(file.readAll(), kind);
    file.close();
    // Rows change in place and new ones are added at the end, so the view keeps its
    // selection and scroll position.
    m_zones.beginBatch();
    const ImportOutcome outcome = importZones(m_zones, contents.zones);
    m_zones.endBatch();
    QApplication::restoreOverrideCursor();
    Q_EMIT zonesImported(outcome.notAdded);
}

} // namespace zonarium
