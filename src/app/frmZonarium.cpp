/*
 * Builds the main window, lays it out, and carries it from start-up to the end of the program.
 * start() loads the settings into the finished controls before the window is shown. A resize of
 * the client area or a switched pane leads to Form_Resize, which computes m_layout in twips, and
 * applyLayout then sets the widgets in pixels. Closing runs once through closeEvent, which saves,
 * offers a retry if that failed, and hands an exit status to endProgram. Because that question can
 * be open when another close arrives, a few flags record how far the closing has got.
 */
#include "app/frmZonarium.h"

#include "app/AppIcons.h"
#include "app/StatusLogView.h"
#include "app/StatusTime.h"
#include "app/ZoneLineDelegate.h"
#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"
#include "directory/DownloadController.h"
#include "game/Registry.h"
#include "priorities/PrioritySwitcher.h"
#include "wine/GameLauncher.h"
#include "wine/PrefixRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Beyond this many lines a list box of the original platform refused new lines; the status
// log keeps that bound so that a program left running for months does not grow without end.
constexpr int StatusLogLimit = 32767;

template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

// The order matters. createControls connects to a timer that m_download supplies, so the
// controller comes first. The resize comes last because a resize of the client area reaches
// Form_Resize, which reads mnuViewStatus and mnuViewComment, and both are null until the menus
// exist.
frmZonarium::frmZonarium(Platform platform, QWidget* parent)
    : QMainWindow(parent), m_platform(std::move(platform))
{
    setObjectName(u"frmZonarium"_s);
    setWindowIcon(WindowIcon());
    m_download = new DownloadController(*this, this);
    createControls();
    createMenus();
    UpdateCaption();
    resize(ToPixels({0, 0, MainLayout::DesignWidth, MainLayout::DesignHeight}).size());
}

frmZonarium::~frmZonarium()
{
    setBusyPointer(false);
}

void frmZonarium::createControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(u"clientArea"_s);
    setCentralWidget(m_client);
    // Through this filter Form_Resize learns of each new size of the client area, including
    // changes that leave the outer window as it was.
    m_client->installEventFilter(this);

    cmbDirectoryServer = named(new QComboBox(m_client), u"cmbDirectoryServer"_s);
    cmbDirectoryServer->setEditable(true);
    // Without this, pressing Enter in the editable field would add the typed text to the list of
    // servers.
    cmbDirectoryServer->setInsertPolicy(QComboBox::NoInsert);
    // Menu shortcuts win over the text field's own Ctrl keys, as the menu promises.
    cmbDirectoryServer->installEventFilter(this);
    // The line edit is an object of its own with its own events, so the filter on the combo box
    // alone would miss them.
    cmbDirectoryServer->lineEdit()->installEventFilter(this);

    chkDownload = named(new QPushButton(u"Download"_s, m_client), u"chkDownload"_s);
    chkDownload->setCheckable(true);
    chkAutoDownload = named(new QPushButton(m_client), u"chkAutoDownload"_s);
    chkAutoDownload->setCheckable(true);
    chkAutoDownload->setIcon(AutoDownloadIcon());
    chkAutoDownload->setToolTip(u"Auto download"_s);

    lstZones = named(new ZoneListView(m_client), u"lstZones"_s);
    m_model = std::make_unique<ZoneListModel>(m_zones);
    // setModel gives the view a new selection model. The selectionChanged connection below must
    // therefore come after it, and would have to be made again if another model were set.
    lstZones->setModel(m_model.get());
    lstZones->setItemDelegate(new ZoneLineDelegate(lstZones));

    txtComment = named(new QPlainTextEdit(m_client), u"txtComment"_s);
    lstStatus = named(new StatusLogView(m_client), u"lstStatus"_s);
    lstStatus->setVisible(false);

    tmrChangePriorities = named(new QTimer(this), u"tmrChangePriorities"_s);
    connect(tmrChangePriorities, &QTimer::timeout, this, &frmZonarium::tmrChangePriorities_Timer);
    connect(&m_download->autoDownloadTimer(), &QTimer::timeout, this,
            &frmZonarium::tmrAutoDownload_Timer);
    // toggled also fires when code changes the button, so the setChecked calls in eventFilter
    // reach the same handlers as a mouse click.
    connect(chkDownload, &QPushButton::toggled, this, &frmZonarium::chkDownload_Click);
    connect(chkAutoDownload, &QPushButton::toggled, this, &frmZonarium::chkAutoDownload_Click);
    chkDownload->installEventFilter(this);
    chkAutoDownload->installEventFilter(this);

    connect(lstZones->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmZonarium::lstZones_Click);
    // A model reset replaces the selection model's contents but keeps the object.
    connect(lstZones, &ZoneListView::leftMouseDown, this, &frmZonarium::lstZones_MouseDown);
    connect(lstZones, &ZoneListView::leftMouseMove, this, &frmZonarium::lstZones_MouseMove);
    connect(lstZones, &ZoneListView::enterPressed, this, &frmZonarium::lstZones_KeyPress);
    connect(lstZones, &ZoneListView::leftDoubleClick, this, &frmZonarium::lstZones_DblClick);
    connect(lstZones, &ZoneListView::rightMouseUp, this, &frmZonarium::lstZones_MouseUp);
    applyLayout();
}

void frmZonarium::start()
{
    Form_Load();
    show();
    Form_Resize();
}

// LoadINI comes last because it passes the values already held as fallbacks for keys the file
// lacks, so the controls and defaults must be in place by then.
void frmZonarium::Form_Load()
{
    SetAllControls();
    DefaultVariables();
    DefaultINI();
    LoadINI();
}

void frmZonarium::SetAllControls()
{
    txtComment->setReadOnly(true);
    QPalette palette = txtComment->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    txtComment->setPalette(palette);
    tmrChangePriorities->setInterval(1000);
}

void frmZonarium::DefaultVariables()
{
    m_download->client().DefaultVariables();
}

void frmZonarium::Form_QueryUnload()
{
    SaveINI();
    // The status log vanishes with the window, so the player hears of a failed save here.
    while (!m_saveError.isEmpty() && !m_closingForSignal) {
        // While the box is open, closeForSignal can be called from inside it. This flag tells it
        // that closeEvent is already running and waiting for an answer.
        m_askingAboutSave = true;
        const MsgResult answer = m_platform.messageBoxes->show(
            this, {u"Error:  "_s + m_saveError +
                       u"\r\rThe settings were not saved. Retry, or close without saving?"_s,
                   MsgButtons::RetryCloseAnyway, MsgIcon::Critical, 0});
        m_askingAboutSave = false;
        // The signal flag is tested again because it may have been set while the box was open;
        // then even Retry must not start another save.
        if (answer != MsgResult::Retry || m_closingForSignal) {
            return;
        }
        SaveINI();
    }
}

void frmZonarium::closeEvent(QCloseEvent* event)
{
    // A close is never refused, whatever asked for it and whatever dialog is open.
    event->accept();
    if (m_unloaded) {
        return;
    }
    // Set before the question is asked: a second close event that arrives while the box is open
    // returns above instead of saving and asking again.
    m_unloaded = true;
    Form_QueryUnload();
    Q_EMIT unloaded();
    endProgram(m_saveError.isEmpty() ? 0 : 1);
}

void frmZonarium::closeForSignal()
{
    m_closingForSignal = true;
    // close() would achieve nothing at this point, since m_unloaded is already set and closeEvent
    // would return at once. The program is ended directly with status 1.
    if (m_askingAboutSave) {
        // The question about a failed save is open: nobody answers it now.
        endProgram(1);
        return;
    }
    close();
}

void frmZonarium::endProgram(int status)
{
    // closeEvent may still get here after closeForSignal has ended the program from within the
    // open question. The first status stands and the later call does nothing.
    if (m_ended) {
        return;
    }
    m_ended = true;
    // Only a close by signal reports on stderr; in an ordinary close the message box has already
    // shown the error.
    if (status != 0 && m_closingForSignal) {
        std::fprintf(stderr, "Zonarium: %s\n",
                     qPrintable(u"can't save the settings: "_s + m_saveError));
        std::fflush(stderr);
    }
    if (m_platform.quit) {
        m_platform.quit(status);
    }
}

// Applies the bounds kept by rememberOuterBounds at the first show, move or resize that finds the
// window framed and in state 0. The base class handles the event first.
bool frmZonarium::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    const auto type = event->type();
    if (m_wantedBounds &&
        (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
        HasFrame(*this) && WindowStateNumber(*this) == 0) {
        const OuterBoundsTwips wanted = *m_wantedBounds;
        // Cleared before the call, because SetOuterBounds can itself cause move and resize events
        // that come back here and would apply the bounds again.
        m_wantedBounds.reset();
        SetOuterBounds(*this, wanted);
    }
    return handled;
}

void frmZonarium::rememberOuterBounds()
{
    // Without a frame the outer size can't be met exactly yet, so the bounds are kept for event()
    // to apply once there is one.
    if (!HasFrame(*this)) {
        m_wantedBounds = NormalOuterBounds(*this);
    }
}

qint16 frmZonarium::HaveZone(const QString& address, quint16 port) const
{
    return m_zones.HaveZone(address, port);
}

void frmZonarium::FilllstZones()
{
    // Nothing in the table changes; the empty pair only announces a reset, so that whatever
    // follows the table reads it afresh.
    m_zones.beginReset();
    m_zones.endReset();
    UpdatetxtComment();
}

void frmZonarium::UpdateCaption()
{
    setWindowTitle(u"Zonarium - "_s + QString::number(m_zones.OnlineCount()) + u" online, "_s +
                   QString::number(m_zones.ZoneCount()) + u" total zones"_s);
}

void frmZonarium::UpdatetxtComment()
{
    const int index = lstZones->listIndex();
    // The list counts from 0 and the table from 1, so index 4 shows row 5. An index outside the
    // table empties the pane.
    txtComment->setPlainText(index >= 0 && index < m_zones.ZoneCount()
                                 ? CommentText(m_zones.row(index + 1))
                                 : QString());
}

void frmZonarium::AddStatus(const QString& message)
{
    if (lstStatus->count() >= StatusLogLimit) {
        // The line is refused: make room for the next one instead.
        lstStatus->removeFirst();
        return;
    }
    const QString time = StatusTimeText(m_platform.clock->now().time());
    lstStatus->append(time + u' ' + message);
}

int frmZonarium::AppendZone(const ZoneRecord& zone)
{
    const int row = m_zones.append(zone);
    // Table rows count from 1, so 0 is free to mean that nothing was added. The caller receives
    // the same value.
    if (row == 0) {
        AddZoneListFullStatus();
    }
    return row;
}

void frmZonarium::AddZoneListFullStatus()
{
    AddStatus(u"Zone list is full ("_s + QString::number(ZoneTable::Capacity) + u" zones)"_s);
}

void frmZonarium::mnuAbout_Click()
{
    m_platform.messageBoxes->show(this,
                                  {u"Zonarium Version 7\r"_s
                                   u"With thanks to everyone who keeps SubSpace zones running.\r"_s
                                   u"Written by the Zonarium developers."_s,
                                   MsgButtons::Ok, MsgIcon::Information, 0});
}

void frmZonarium::mnuExit_Click()
{
    close();
}

void frmZonarium::Form_Resize()
{
    // The pane sizes follow the check marks of the two view actions, not the widgets' visibility,
    // so a mark must be set before this runs.
    LayOutMainWindow(m_layout, ToTwips(m_client->width()), ToTwips(m_client->height()),
                     mnuViewStatus->isChecked(), mnuViewComment->isChecked());
    applyLayout();
}

void frmZonarium::applyLayout()
{
    cmbDirectoryServer->setGeometry(ToPixels(m_layout.cmbDirectoryServer));
    chkDownload->setGeometry(ToPixels(m_layout.chkDownload));
    chkAutoDownload->setGeometry(ToPixels(m_layout.chkAutoDownload));
    lstZones->setGeometry(ToPixels(m_layout.lstZones));
    txtComment->setGeometry(ToPixels(m_layout.txtComment));
    lstStatus->setGeometry(ToPixels(m_layout.lstStatus));
}

void frmZonarium::mnuViewStatus_Click()
{
    mnuViewStatus->setChecked(!mnuViewStatus->isChecked());
    UpdateViewStatus();
}

// Applies the check mark without changing it, so LoadINI can set the mark from the file and call
// this, while the click handler flips it first.
void frmZonarium::UpdateViewStatus()
{
    lstStatus->setVisible(mnuViewStatus->isChecked());
    Form_Resize();
}

void frmZonarium::mnuViewComment_Click()
{
    mnuViewComment->setChecked(!mnuViewComment->isChecked());
    UpdateViewComment();
}

void frmZonarium::UpdateViewComment()
{
    txtComment->setVisible(mnuViewComment->isChecked());
    Form_Resize();
}

bool frmZonarium::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == chkDownload || watched == chkAutoDownload)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter presses the download button, and switches automatic download.
            if (watched == chkDownload) {
                // Enter only ever switches this button on: when it is already checked,
                // setChecked(true) emits no toggled signal and nothing starts twice.
                chkDownload->setChecked(true);
            } else {
                chkAutoDownload->setChecked(!chkAutoDownload->isChecked());
            }
            return true;
        }
    }
    if (watched == m_client && event->type() == QEvent::Resize) {
        // The event isn't consumed: it goes on to the base class below, and the client area still
        // gets its own resize.
        Form_Resize();
    } else if (event->type() == QEvent::ShortcutOverride && cmbDirectoryServer != nullptr &&
               (watched == cmbDirectoryServer || watched == cmbDirectoryServer->lineEdit())) {
        auto* key = static_cast<QKeyEvent*>(event);
        for (const QAction* action : {mnuMoveUp, mnuMoveDown, mnuRemove}) {
            if (key->keyCombination() == action->shortcut()[0]) {
                // A text field that accepts this event claims the key as input, and the shortcut
                // never fires. Ignoring it and returning true keeps it from the field, so Qt goes
                // on to the menu action.
                key->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zonarium
