#pragma once

#include "platform/FileDialogs.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace zonarium {

struct Platform;
struct ProgramOptions;
class ZoneTable;
enum class ZoneFileKind;

// The game's folder and the zone files the game clients keep: choosing the folder (asked once
// a run while none is set), Favorite.lst's one-time backup question, backup, restore and edit,
// and importing SubSpace's Favorite.lst and Continuum's Zone.dat into the zone list. The file
// dialogs remember where they were left and the filter last chosen while the program runs.
class GameFolderCommands final : public QObject
{
    Q_OBJECT

public:
    // dialogParent: the window the dialogs open over; options: the game folder, the Continuum
    // folder and whether the backup question was asked are read and stored there.
    GameFolderCommands(QWidget* dialogParent, Platform& platform, ProgramOptions& options,
                       ZoneTable& zones, QObject* parent = nullptr);

    // Whether the setting names a game folder that exists (a Windows path on a drive the
    // prefix has).
    bool hasGameFolder() const;
    // Once the window shows its settings: a missing game folder asked for (once a run), then
    // the one-time Favorite.lst backup question.
    void settle();
    void chooseGameFolder();
    void backupFavorites();
    void restoreFavorites();
    void editFavorites();
    void importFavorites();
    void importZoneDat();

    // The nearest existing folder of a game folder setting; a Windows path counts only on a
    // drive the prefix has.
    static QString existingGameFolder(const QString& setting, const QString& fallback);

Q_SIGNALS:
    void statusLine(const QString& line);
    // An import changed the zone list; notAdded zones found no room.
    void zonesImported(int notAdded);

private:
    // What a file dialog remembers while the program runs (never saved).
    struct RememberedDialog
    {
        QString folder;
        int filterIndex = 0;
        void remember(const QString& path, const FileDialogAnswer& answer);
    };

    void importZoneFile(ZoneFileKind kind);
    void offerBackupOnce();
    std::optional<FileDialogAnswer> showFileDialog(FileDialogRequest request,
                                                   const RememberedDialog& remembered);
    QString gameDialogFolder() const;
    QString favoriteListPath();
    bool copyFavoriteList(const QString& from, const QString& to, const QString& what);

    QWidget* m_dialogParent;
    Platform& m_platform;
    ProgramOptions& m_options;
    ZoneTable& m_zones;
    bool m_folderAsked = false;
    // The game folder's dialog, shared by "SubSpace Path" and the Favorite.lst import.
    RememberedDialog m_gameFolderDialog;
    // Backing up and restoring Favorite.lst.
    RememberedDialog m_backupDialog;
    RememberedDialog m_zoneDatDialog;
};

} // namespace zonarium
