/*
 * Builds the main window from its controls and helper objects, routes their signals into a few
 * refresh methods and carries the window through start and close. The zones live in one table,
 * m_zones, which the view sees through a model and a filter model. Messages from the helpers end
 * in appendStatus, and changes of zones or selection end in updateCaption or updateCommentPane.
 * Closing runs once through closeEvent, closeProgram and endProgram, with flags that catch a
 * second close or a signal arriving while the question about a failed save is open.
 */
#include "app/MainWindow.h"

#include "app/AppIcons.h"
#include "app/DownloadControls.h"
#include "app/GameFolderCommands.h"
#include "app/PerZoneListWindows.h"
#include "app/PriorityCommands.h"
#include "app/StatusLogView.h"
#include "app/StatusTime.h"
#include "app/WindowPanes.h"
#include "app/ZoneFilterModel.h"
#include "app/ZoneFind.h"
#include "app/ZoneHistoryViews.h"
#include "app/ZoneLineDelegate.h"
#include "app/ZoneListEditing.h"
#include "app/ZoneListLook.h"
#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"
#include "directory/DownloadController.h"
#include "game/Registry.h"
#include "history/HistoryKeeper.h"
#include "ping/LivePings.h"
#include "priorities/PrioritySwitching.h"
#include "wine/GameLauncher.h"
#include "wine/PrefixRegistry.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Beyond this many lines a list box of the original platform refused new lines; the status
// log keeps that bound so that a program left running for months does not grow without end.
constexpr int StatusLogLimit = 32767;

// The window's first size before any settings, in twips of its client area.
constexpr int DesignWidth = 6780;
constexpr int DesignHeight = 9060;

// Hands back the same pointer with its concrete type kept, so a widget can be created, named and
// stored in one expression.
template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

// The order matters: the helpers made below hold references to m_platform, m_options and m_zones,
// and the controls must exist before the objects that work on them.
MainWindow::MainWindow(Platform platform, QWidget* parent)
    : QMainWindow(parent), m_platform(std::move(platform))
{
    setObjectName(u"MainWindow"_s);
    setWindowIcon(programIcon());
    // The merge lists come through a callback, so a download uses the options as they stand when
    // it asks, not as they were at construction.
    m_download = new DownloadController(
        m_zones, [this] { return MergeLists{m_options.hateList, m_options.hznpList}; }, this);
    connect(m_download, &DownloadController::statusLine, this, &MainWindow::appendStatus);
    connect(m_download, &DownloadController::merged, this, &MainWindow::zoneListMerged);
    createControls();
    m_ui.createMenus(menuBar());
    // Made after createControls and createMenus because it works on the button, the server box and
    // the auto download menu entry, all reached through m_ui.
    m_downloadControls =
        new DownloadControls(*m_download, m_options, *m_platform.messageBoxes, m_ui, this);
    connectMenus();
    updateCaption();
    resize(toPixels({0, 0, DesignWidth, DesignHeight}).size());
}

DownloadColor MainWindow::downloadColor() const
{
    return m_downloadControls->color();
}

// A window that was closed has already called finish in endProgram; this call covers one destroyed
// without a close.
MainWindow::~MainWindow()
{
    // Before the platform services it uses go with the members; the children go after them.
    m_history->finish();
}

void MainWindow::createControls()
{
    m_ui.client = new QWidget(this);
    m_ui.client->setObjectName(u"clientArea"_s);
    setCentralWidget(m_ui.client);
    // Every status line shows here too, so a failure is seen with the status log hidden.
    statusBar()->setObjectName(u"statusBar"_s);

    m_ui.directoryServerBox = named(new QComboBox(m_ui.client), u"directoryServerBox"_s);
    m_ui.directoryServerBox->setEditable(true);
    // Enter in the box must not add the typed text to its list: DownloadControls adds a server
    // once it has answered.
    m_ui.directoryServerBox->setInsertPolicy(QComboBox::NoInsert);

    // Wide enough for either caption, so the row does not jump as a download starts.
    m_ui.downloadButton =
        named(new QPushButton(u"Stop download"_s, m_ui.client), u"downloadButton"_s);
    m_ui.downloadButton->setMinimumWidth(
        std::max(m_ui.downloadButton->sizeHint().width(), toPixels(1560)));
    m_ui.downloadButton->setText(u"Download"_s);
    m_ui.downloadButton->setCheckable(true);
    m_ui.autoDownloadButton = named(new QPushButton(m_ui.client), u"autoDownloadButton"_s);
    m_ui.autoDownloadButton->setCheckable(true);
    m_ui.autoDownloadButton->setIcon(autoDownloadIcon());
    m_ui.autoDownloadButton->setToolTip(u"Auto download: off"_s);
    // The tooltip follows toggled rather than clicked, so it is also right when the settings or
    // the menu entry change the button.
    connect(m_ui.autoDownloadButton, &QPushButton::toggled, this, [this](bool on) {
        m_ui.autoDownloadButton->setToolTip(on ? u"Auto download: on"_s : u"Auto download: off"_s);
    });

    m_ui.paneSplitter = named(new QSplitter(Qt::Vertical, m_ui.client), u"paneSplitter"_s);
    // A pane is hidden through View, never squeezed away by its handle.
    m_ui.paneSplitter->setChildrenCollapsible(false);
    // The splitter stacks its children in the order they are created: the list here, then the
    // comment area, then the status log. The heights given to WindowPanes follow the same order.
    m_ui.listPane = named(new QWidget(m_ui.paneSplitter), u"listPane"_s);
    m_ui.zoneList = named(new ZoneListView(m_ui.listPane), u"zoneList"_s);
    m_model = std::make_unique<ZoneListModel>(m_zones);
    m_filterModel = std::make_unique<ZoneFilterModel>(*m_model);
    // The view must have its model before the selectionChanged connection further down, since
    // setModel gives the view a new selection model and a connection to the earlier one would hear
    // nothing.
    m_ui.zoneList->setModel(m_filterModel.get());
    m_ui.zoneList->setItemDelegate(new ZoneLineDelegate(m_ui.zoneList));
    m_look = new ZoneListLook(*m_ui.zoneList, this);
    connect(m_look, &ZoneListLook::statusLine, this, &MainWindow::appendStatus);
    m_perZoneWindows = new PerZoneListWindows(m_perZone, this);
    connect(m_perZoneWindows, &PerZoneListWindows::statusLine, this, &MainWindow::appendStatus);
    createZoneEditor();
    createWatches();
    createZoneHistory();
    createPings();
    m_gameFolder = new GameFolderCommands(this, m_platform, m_options, m_zones, this);
    connect(m_gameFolder, &GameFolderCommands::statusLine, this, &MainWindow::appendStatus);
    // An import reports how many zones found no room; the caption and comment pane are refreshed
    // even if some were left out, because others may have been added or changed in place.
    connect(m_gameFolder, &GameFolderCommands::zonesImported, this, [this](int notAdded) {
        updateCaption();
        if (notAdded > 0) {
            reportZoneListFull(notAdded);
        }
        updateCommentPane();
    });
    m_find = new ZoneFind(*m_ui.zoneList, *m_model, *m_filterModel, m_ui.listPane, this);
    m_ui.findEdit = m_find->box();
    connect(m_find, &ZoneFind::filtered, this, [this] { updateCommentPane(); });
    m_editing =
        new ZoneListEditing(m_zones, *m_ui.zoneList, *m_find, *m_platform.messageBoxes, this, this);
    connect(m_editing, &ZoneListEditing::zonesRemoved, this, [this] {
        updateCaption();
        updateCommentPane();
    });

    m_ui.commentArea = named(new QWidget(m_ui.paneSplitter), u"commentArea"_s);
    m_ui.commentPane = named(new QPlainTextEdit(m_ui.commentArea), u"commentPane"_s);
    m_ui.commentPane->setReadOnly(true);
    // The read-only pane takes the button colour as its background, so it does not look like a
    // field to type in.
    QPalette commentColours = m_ui.commentPane->palette();
    commentColours.setColor(QPalette::Base, commentColours.color(QPalette::Button));
    m_ui.commentPane->setPalette(commentColours);
    m_historyViews = new ZoneHistoryViews(*m_history, m_zones, *m_platform.clock, m_ui, this);
    m_ui.statusLog = named(new StatusLogView(m_ui.paneSplitter), u"statusLog"_s);
    m_ui.statusLog->setVisible(false);

    // The game's window style is answered later, from the helper's thread: Wine may take seconds.
    m_prioritySwitching = new PrioritySwitching(
        *m_platform.processes, *m_platform.clock,
        [this](const PrioritySwitcher::StyleReply& reply) {
            // gameSide() is called only when a window style is wanted, not while the window is
            // still being built.
            gameSide().gameWindowStyle(this, reply);
        },
        this);
    connect(m_prioritySwitching, &PrioritySwitching::statusLine, this, &MainWindow::appendStatus);
    m_priorities = new PriorityCommands(*m_prioritySwitching, m_options, *m_platform.processes,
                                        *m_platform.messageBoxes, this);

    // A click, a drag, a key or a command moves the selection; a model reset replaces the
    // selection model's contents but keeps the object.
    connect(m_ui.zoneList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateCommentPane(false); });
    connect(m_ui.zoneList, &ZoneListView::enterPressed, this, [this] { launchSelectedZone(0); });
    // The line double-clicked is the one launched, wherever the pointer is by now.
    connect(m_ui.zoneList, &QAbstractItemView::activated, this, [this](const QModelIndex& line) {
        // The activated index belongs to the filtered view, so it is turned into a row of the zone
        // table first; with a filter on, the two numbers can differ.
        if (const std::optional<int> row = m_ui.zoneList->listIndexOf(line)) {
            launchZoneAt(*row);
        }
    });
    connect(m_ui.zoneList, &QWidget::customContextMenuRequested, this,
            &MainWindow::showZoneContextMenu);
    layOutControls();
}

void MainWindow::layOutControls()
{
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(m_ui.directoryServerBox, 1);
    topRow->addWidget(m_ui.downloadButton);
    topRow->addWidget(m_ui.autoDownloadButton);

    auto* listLayout = new QVBoxLayout(m_ui.listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_ui.findEdit);
    listLayout->addWidget(m_ui.zoneList, 1);

    // Small enough for the design's heights, tall enough for a line of text each.
    for (QAbstractScrollArea* pane : {static_cast<QAbstractScrollArea*>(m_ui.zoneList),
                                      static_cast<QAbstractScrollArea*>(m_ui.commentPane),
                                      static_cast<QAbstractScrollArea*>(m_ui.statusLog)}) {
        // With a font 16 pixels high and a frame of 1, the minimum is 16 + 2 + 8 = 26 pixels.
        pane->setMinimumHeight(pane->fontMetrics().height() + 2 * pane->frameWidth() + 8);
    }
    // A default WindowSettings supplies the design heights of the comment and status panes, so
    // they are not repeated here.
    const WindowSettings design;
    m_panes = new WindowPanes(
        *m_ui.paneSplitter,
        {toPixels(2940), toPixels(design.commentHeight), toPixels(design.statusHeight)}, this);

    auto* client = new QVBoxLayout(m_ui.client);
    client->setContentsMargins(toPixels(30), toPixels(45), toPixels(30), toPixels(30));
    client->addLayout(topRow);
    client->addWidget(m_ui.paneSplitter, 1);

    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    QWidget::setTabOrder(m_ui.directoryServerBox, m_ui.downloadButton);
    QWidget::setTabOrder(m_ui.downloadButton, m_ui.autoDownloadButton);
    QWidget::setTabOrder(m_ui.autoDownloadButton, m_ui.findEdit);
    QWidget::setTabOrder(m_ui.findEdit, m_ui.zoneList);
    QWidget::setTabOrder(m_ui.zoneList, m_ui.commentPane);
    QWidget::setTabOrder(m_ui.commentPane, m_ui.statusLog);
}

void MainWindow::start()
{
    // Defaults first, so a setting the file lacks has its value.
    applyDefaultSettings();
    loadSettings();
    show();
    // Arrows, Enter and the list's own keys work at once.
    m_ui.zoneList->setFocus();
    // Questions come over the window, which the player sees first.
    m_gameFolder->settle();
}

// Returns with m_saveError empty after a good save, or still set when the player gives up or a
// signal is closing the program. closeEvent turns that into exit status 0 or 1.
void MainWindow::closeProgram()
{
    saveSettings();
    // The status log vanishes with the window, so the player hears of a failed save here.
    while (!m_saveError.isEmpty() && !m_closingForSignal) {
        // Tells closeForSignal that this box is open. A plain close() would then do nothing, as
        // m_unloaded is already set, and the program would go on waiting for an answer.
        m_askingAboutSave = true;
        const MsgResult answer = m_platform.messageBoxes->show(
            this, {u"Error:  "_s + m_saveError +
                       u"\n\nThe settings were not saved. Retry, or close without saving?"_s,
                   MsgButtons::RetryCloseAnyway, MsgIcon::Critical, 0});
        m_askingAboutSave = false;
        // A signal can arrive while the box is open, so the flag is tested again and outweighs
        // even a Retry.
        if (answer != MsgResult::Retry || m_closingForSignal) {
            return;
        }
        saveSettings();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close is never refused, whatever asked for it and whatever dialog is open.
    event->accept();
    // A second close can arrive while closeProgram shows its box; without this test it would save
    // and ask again from inside the first.
    if (m_unloaded) {
        return;
    }
    m_unloaded = true;
    closeProgram();
    Q_EMIT unloaded();
    endProgram(m_saveError.isEmpty() ? 0 : 1);
}

void MainWindow::closeForSignal()
{
    // Set before close(), so that closeProgram skips its question if the save fails.
    m_closingForSignal = true;
    if (m_askingAboutSave) {
        // The question about a failed save is open: nobody answers it now.
        endProgram(1);
        return;
    }
    close();
}

void MainWindow::endProgram(int status)
{
    // After a signal during the save question, closeEvent still reaches this method once the box
    // returns. Only the first call's status is passed to quit.
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_history->finish();
    // In an ordinary close the message box has already told of the failure; after a signal, stderr
    // is where it is told.
    if (status != 0 && m_closingForSignal) {
        std::fprintf(stderr, "Zonarium: %s\n",
                     qPrintable(u"can't save the settings: "_s + m_saveError));
        std::fflush(stderr);
    }
    if (m_platform.quit) {
        m_platform.quit(status);
    }
}

bool MainWindow::event(QEvent* event)
{
    // The base class goes first, so the tests below see the window's state after the event has
    // been handled.
    const bool handled = QMainWindow::event(event);
    const auto type = event->type();
    // Events can arrive before createPings has run, hence the test of m_pings. A minimized window
    // counts as not shown, just like a hidden one.
    if ((type == QEvent::WindowStateChange || type == QEvent::Show || type == QEvent::Hide) &&
        m_pings) {
        m_pings->setWindowShown(!isMinimized() && isVisible());
    }
    // Bounds kept by rememberOuterBounds wait here until the window has a frame and its state
    // number is 0, since outer bounds cannot be applied correctly before the frame's size is
    // known.
    if (m_wantedBounds &&
        (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
        hasFrame(*this) && windowStateNumber(*this) == 0) {
        const OuterBoundsTwips wanted = *m_wantedBounds;
        // Copied and cleared before use: setting the bounds can send Move and Resize events back
        // into this method, which would otherwise apply them again.
        m_wantedBounds.reset();
        setOuterBounds(*this, wanted);
    }
    return handled;
}

// Does nothing once the window has a frame. Without one, the present bounds are kept for event()
// to apply later.
void MainWindow::rememberOuterBounds()
{
    if (!hasFrame(*this)) {
        m_wantedBounds = normalOuterBounds(*this);
    }
}

void MainWindow::refillZoneList()
{
    // The empty reset changes no zone; it makes whatever watches the table read it afresh. The
    // selection may be lost with it, so the comment pane is refreshed afterwards.
    m_zones.beginReset();
    m_zones.endReset();
    updateCommentPane();
}

void MainWindow::updateCaption()
{
    // With 12 of 340 zones online this reads "Zonarium - 12 online, 340 total zones".
    setWindowTitle(u"Zonarium - "_s + QString::number(m_zones.onlineCount()) + u" online, "_s +
                   QString::number(m_zones.count()) + u" total zones"_s);
    // The hint depends on the table's count, not on the lines shown, so a filter that matches
    // nothing does not tell the player to download.
    m_ui.zoneList->setEmptyHint(m_zones.count() == 0 ? u"No zones yet: press Download (F5) to get "
                                                       u"the zone list from a directory server"_s
                                                     : QString());
}

// With no line selected, or an index past the table's end, the pane is emptied. rereadHistory is
// handed on to the history views; a mere change of selection passes false.
void MainWindow::updateCommentPane(bool rereadHistory)
{
    const std::optional<int> index = m_ui.zoneList->listIndex();
    m_ui.commentPane->setPlainText(
        index && *index < m_zones.count() ? commentPaneText(m_zones.at(*index)) : QString());
    m_historyViews->update(rereadHistory);
}

void MainWindow::appendStatus(const QString& message)
{
    // Shown before the limit is tested, so a line the log refuses can still be read in the status
    // bar.
    statusBar()->showMessage(message);
    // At 32767 lines the new message is dropped and the oldest removed, leaving 32766; the next
    // message then fits and fills the log again.
    if (m_ui.statusLog->count() >= StatusLogLimit) {
        // The line is refused: make room for the next one instead.
        m_ui.statusLog->removeFirst();
        return;
    }
    const QString time = statusTimeText(m_platform.clock->now().time());
    m_ui.statusLog->append(time + u' ' + message);
}

// Gives the new zone's row, or nothing when the table is full, which has then already been
// reported in the status log.
std::optional<int> MainWindow::appendZone(const ZoneRecord& zone)
{
    const std::optional<int> row = m_zones.append(zone);
    if (!row) {
        reportZoneListFull();
    }
    return row;
}

void MainWindow::reportZoneListFull(int notAdded)
{
    QString line = u"Zone list is full ("_s + QString::number(ZoneTable::Capacity) + u" zones)"_s;
    // A count of 1 adds ": 1 zone not added" and 3 adds ": 3 zones not added"; with 0 the line
    // only says that the list is full.
    if (notAdded > 0) {
        line += u": "_s + QString::number(notAdded) + (notAdded == 1 ? u" zone"_s : u" zones"_s) +
                u" not added"_s;
    }
    appendStatus(line);
}

void MainWindow::showAbout()
{
    m_platform.messageBoxes->show(this,
                                  {u"Zonarium Version 7\n"_s
                                   u"With thanks to everyone who keeps SubSpace zones running.\n"_s
                                   u"Written by the Zonarium developers."_s,
                                   MsgButtons::Ok, MsgIcon::Information, 0});
}

void MainWindow::updateStatusLogPane()
{
    // The menu's check mark decides, not the widget's present visibility, so this can be called
    // again after the settings change the mark.
    m_panes->setShown(m_ui.statusLog, m_ui.actionViewStatus->isChecked());
}

void MainWindow::updateCommentPaneVisibility()
{
    // The whole comment area is switched, not just the text pane inside it, so nothing of it keeps
    // room in the splitter.
    m_panes->setShown(m_ui.commentArea, m_ui.actionViewComment->isChecked());
}

} // namespace zonarium
