#pragma once

#include "app/MainWindowUi.h"
#include "app/WindowPlacement.h"
#include "core/CountFeed.h"
#include "core/PerZoneTables.h"
#include "core/Twips.h"
#include "core/ZoneCount.h"
#include "core/ZoneTable.h"
#include "dialogs/EditZone.h"
#include "directory/DownloadController.h"
#include "platform/widgets/Platform.h"
#include "settings/AppSettings.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;

namespace zonarium {

class DownloadController;
class DownloadControls;
class GameLauncher;
class CountFeed;
class HistoryKeeper;
class ZoneHistoryViews;
class LivePings;
class WineGameSide;
class PrioritySwitching;
class PriorityCommands;
class PerZoneListWindows;
class RegistryStore;
class StatusLogView;
class ZoneFilterModel;
class ZoneFind;
class ZoneListEditing;
class ZoneListLook;
class ZoneListModel;
class ZoneListView;
class WindowPanes;
class FileCommentWindow;
class GameFolderCommands;
class ZoneWatches;
struct WatchAlert;
struct DownloadSettings;

// The main window: the zone list and its details, the status log, the directory-server
// controls and the menus through which every other command is reached.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(Platform platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up in its fixed order, then the window is shown.
    void start();
    // Reads the settings file over the present settings; writes every setting into it.
    void loadSettings();
    void saveSettings();
    // The close path for a termination signal: nobody is there to answer a question, so a
    // save that fails is written to standard error and the program ends with status 1.
    void closeForSignal();
    // Why the last save failed; empty when it succeeded.
    const QString& saveError() const { return m_saveError; }

    // The data the window shows and the dialogs edit.
    ZoneTable& zones() { return m_zones; }
    const ZoneTable& zones() const { return m_zones; }
    PerZoneTables& perZone() { return m_perZone; }
    Platform& platform() { return m_platform; }
    // The settings the program holds beyond its controls; commands and dialogs edit them.
    ProgramOptions& options() { return m_options; }
    const ProgramOptions& options() const { return m_options; }
    // Every setting as the window holds it now.
    AppSettings settings() const;
    // The same but for the zone list, which stays empty.
    AppSettings settingsBesideZones() const;
    // Applies settings in the start-up's fixed order: servers, window, list look, panes,
    // the zone list and where it stands, the hate list, the per-zone tables.
    void applySettings(AppSettings settings);

    // Keeping the view in step with the table after its data changed.
    void refillZoneList();
    void updateCaption();
    void appendStatus(const QString& message);
    // Appends a zone; at the table's capacity it adds nothing and says so in the status log.
    std::optional<int> appendZone(const ZoneRecord& zone);

    DownloadController& download() { return *m_download; }
    HistoryKeeper& history() { return *m_history; }
    ZoneWatches& watches() { return *m_watches; }
    DownloadColor downloadColor() const;

Q_SIGNALS:
    // A launch entry, Enter or a double-click asked to start the game (index of the entry).
    void launchRequested(int index);
    // The close path ran (the settings saved, or the player chose to close without them) and
    // the program is about to end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyDefaultSettings();
    void closeProgram();

    // rereadHistory: false when only the selection moved, which reads the zone's history
    // again only for another zone or minute.
    void updateCommentPane(bool rereadHistory = true);
    // notAdded, when known, is how many zones of a download or import found no room.
    void reportZoneListFull(int notAdded = 0);

    // Menus opening, and the commands of this window.
    void updateEditMenu();
    void updateOptionsMenu();
    void showAbout();
    void launchSelectedZone(int index);

    // The lists that filter a download's zones.
    void editHateList();
    void editHznpList();

    // Settings commands and the lists that filter zones.
    void restoreDefaultSettings();
    void reloadSettings();
    void saveSettingsNow();
    void editSettingsFile();
    void showFileComment();

    // Layout: the download row above the panes, the list, the comment pane and the status
    // log one above the other with handles between them.
    void layOutControls();
    WindowPanes* m_panes = nullptr;
    void updateStatusLogPane();
    void updateCommentPaneVisibility();

    // The list's events.
    // Launches the zone of that row as a double-click on its line does.
    void launchZoneAt(int row);
    void showZoneContextMenu(QPoint positionInViewport);

    // The controls, menus and entries, named as their objectName.
    MainWindowUi m_ui;

    void createControls();
    // The menus' entries connected to the window and its features.
    void connectMenus();
    WindowSettings windowSettings() const;
    void applyServers(const WindowSettings& window);
    void applyPlacement(const WindowSettings& window);
    // A whole list was merged into the zone list: the caption, the status and the views follow.
    void zoneListMerged(const MergeOutcome& outcome);

    // Outer bounds asked for before the window had its frame; applied once it has one, so
    // that a restart does not grow the window by its frame each time.
    void rememberOuterBounds();
    std::optional<OuterBoundsTwips> m_wantedBounds;
    QPointer<FileCommentWindow> m_fileComment;
    // The zone editor: the list, the comment pane and the caption follow what it shows and
    // stores.
    void createZoneEditor();
    ZoneEditor* m_zoneEditor = nullptr;
    // The per-zone windows: the Password List and the Chat Channels List.
    PerZoneListWindows* m_perZoneWindows = nullptr;
    Platform m_platform;
    ProgramOptions m_options;
    // Watches: the dialog of Edit > Watch Zone, and Play on an alert launching into the zone.
    void createWatches();
    void watchSelectedZone();
    void playWatchedZone(const WatchAlert& alert);
    ZoneWatches* m_watches = nullptr;
    ZoneTable m_zones;
    PerZoneTables m_perZone;
    // Declared after the table so it is destroyed before it; the list view, a child
    // widget that goes later still, then sees the model go and shows nothing.
    std::unique_ptr<ZoneListModel> m_model;
    // The list as the Find box narrows it, which the list view shows; it goes before the
    // model it reads.
    std::unique_ptr<ZoneFilterModel> m_filterModel;
    // Edit > Find...: the box that narrows the list; the commands that reorder and prune it.
    ZoneFind* m_find = nullptr;
    ZoneListEditing* m_editing = nullptr;
    // The list's font and colours.
    ZoneListLook* m_look = nullptr;
    DownloadController* m_download = nullptr;
    DownloadControls* m_downloadControls = nullptr;
    bool m_unloaded = false;
    bool m_closingForSignal = false;
    // The player is being asked what to do about a failed save at close.
    bool m_askingAboutSave = false;
    // The program was told to end: nothing after that may ask or end it again.
    bool m_ended = false;
    QString m_saveError;
    void endProgram(int status);

    // The launch: the game's side under Wine and the steps that wait on it, made at the
    // first launch.
    std::unique_ptr<WineGameSide> m_gameSide;
    std::unique_ptr<GameLauncher> m_launcher;
    // The helper under Wine is started by the first launch or the first look at a running
    // game's window, not with the window.
    WineGameSide& gameSide();

    // Live pings: the zones in view and the selected one, while View > Ping Zones is on and
    // the window is on screen.
    void createPings();
    LivePings* m_pings = nullptr;

    // Every count a complete download or a ping answer brings goes through the feed to the
    // watches and, while View > Keep Zone History is on, to the history.
    void createZoneHistory();
    void countsSeen(const QList<ZoneCount>& counts, CountSource source);
    void clearZoneHistory();
    CountFeed* m_counts = nullptr;
    HistoryKeeper* m_history = nullptr;

    // Zone history in view: below the comment pane and in the Zone History window.
    ZoneHistoryViews* m_historyViews = nullptr;

    // Priorities: the game and the program switch classes as the game enters and leaves a
    // zone; the Options menu's commands over them.
    PrioritySwitching* m_prioritySwitching = nullptr;
    PriorityCommands* m_priorities = nullptr;

    // The game folder's Favorite.lst and the zone-file imports.
    GameFolderCommands* m_gameFolder = nullptr;
};

} // namespace zonarium
