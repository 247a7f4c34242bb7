/*
 * Builds the priority changer dialog from widgets at fixed positions in twips, and serves two
 * separate uses. The lists and the enable button only hold a choice: showChoice fills them and
 * choice reads them back, while the dialog itself neither stores nor applies it. The "Change now"
 * menus act at once: opening one asks ProcessPriorities for the present class, and picking an item
 * sets a new one, which a later Cancel does not undo. The process is looked up anew for each of
 * these steps, as the game may start or end in between.
 */
#include "priorities/PriorityDialog.h"

#include "dialogs/DialogPlacement.h"

#include "dialogs/PictureButton.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessPriorities.h"
#include "priorities/PriorityClasses.h"
#include "settings/AppSettings.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <optional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Client area, without the frame, in twips.
constexpr int ClientWidth = 7635;
constexpr int ClientHeight = 2310;
// The grid, in twips: the row labels, two columns of lists, then the "Change now" buttons.
constexpr int LabelLeft = 120;
constexpr int LabelWidth = 2250;
// Each column leaves a small gap to the next: the labels end at 120 + 2250 = 2370, the first lists
// at 2460 + 1500 = 3960 and the second at 4080 + 1500 = 5580, before the buttons at 5700. Widening
// one means moving those to its right.
constexpr int InZoneLeft = 2460;
constexpr int NotInZoneLeft = 4080;
constexpr int ListWidth = 1500;
constexpr int ListHeight = 315;
constexpr int ChangeNowLeft = 5700;
constexpr int ChangeNowWidth = 1215;
constexpr int ButtonHeight = 345;
constexpr int LabelHeight = 225;
// Two lines of heading over each list column, so a wide desktop font still fits.
constexpr int HeadingTop = 60;
constexpr int HeadingHeight = 480;
constexpr int SubSpaceRowTop = 585;
constexpr int OurAppRowTop = 1020;
constexpr int EnableTop = 1440;
// This row ends at 1860 + 360 = 2220, inside the client height of 2310; another row below it needs
// a taller window.
constexpr int BottomRowTop = 1860;
constexpr int CommandWidth = 990;
constexpr int CommandHeight = 360;
// Three buttons and two gaps make 3 * 990 + 2 * 75 = 3120, the distance from the first list's left
// edge to the second one's right edge.
constexpr int CommandGap = 75;
constexpr int HelpSize = 330;

const QString HelpText =
    u"It is recommended to change SubSpace's priority to Real Time only when you are in a zone."_s;

// The help button's face: a "?" on a grey square with a raised or a sunk bevel.
QPixmap helpFace(bool pressed)
{
    const int size = toPixels(HelpSize);
    QPixmap face(size, size);
    face.fill(QColor(192, 192, 192));
    QPainter painter(&face);
    const QColor light = pressed ? QColor(128, 128, 128) : Qt::white;
    const QColor dark = pressed ? Qt::white : QColor(128, 128, 128);
    const int last = size - 1;
    painter.setPen(light);
    painter.drawLine(0, 0, last, 0);
    painter.drawLine(0, 0, 0, last);
    painter.setPen(dark);
    painter.drawLine(0, last, last, last);
    painter.drawLine(last, 0, last, last);
    if (!pressed) {
        painter.setPen(QColor(64, 64, 64));
        painter.drawLine(1, last - 1, last - 1, last - 1);
        painter.drawLine(last - 1, 1, last - 1, last - 1);
    }
    QFont font = painter.font();
    font.setBold(true);
    // The product comes first because 2 / 3 alone is 0 in whole numbers; a 22 pixel face gives a
    // 14 pixel font.
    font.setPixelSize(size * 2 / 3);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    // A sunk face shows its picture one pixel down and right, as a pushed button does.
    const int shift = pressed ? 1 : 0;
    painter.drawText(QRect(shift, shift, size, size), Qt::AlignCenter, u"?"_s);
    return face;
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const TwipsRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(toPixels(place));
    return label;
}

QPushButton* addCommand(QWidget* parent, const char* name, const QString& caption,
                        const TwipsRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(toPixels(place));
    return button;
}

} // namespace

PriorityChoice PriorityChoice::of(const ProgramOptions& options)
{
    return {options.subSpacePriorityInZone, options.subSpacePriorityNotInZone,
            options.ourAppPriorityInZone, options.ourAppPriorityNotInZone,
            options.enablePriorities};
}

void PriorityChoice::applyTo(ProgramOptions& options) const
{
    options.subSpacePriorityInZone = gameInZone;
    options.subSpacePriorityNotInZone = gameNotInZone;
    options.ourAppPriorityInZone = ownInZone;
    options.ourAppPriorityNotInZone = ownNotInZone;
    options.enablePriorities = enabled;
}

// The two services are kept by reference and have to outlive the dialog. refused may be empty. The
// stored choice is shown last, once the lists and the enable button it writes to exist.
PriorityDialog::PriorityDialog(const PriorityChoice& stored, ProcessPriorities& processes,
                               MessageBoxes& messageBoxes,
                               std::function<void(const QString&)> refused, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_processes(processes), m_messageBoxes(messageBoxes), m_refused(std::move(refused))
{
    setObjectName(u"PriorityDialog"_s);
    setWindowTitle(u"Priority Changer"_s);
    setModal(true);
    setFixedSize(toPixels(ClientWidth), toPixels(ClientHeight));

    for (QLabel* heading : {addLabel(this, "inZoneLabel", u"After entering a zone"_s,
                                     {InZoneLeft, HeadingTop, ListWidth, HeadingHeight}),
                            addLabel(this, "notInZoneLabel", u"After exiting a zone"_s,
                                     {NotInZoneLeft, HeadingTop, ListWidth, HeadingHeight})}) {
        heading->setWordWrap(true);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }

    // addProcessRow gives the in-zone list first. The order matters: both are plain combo boxes,
    // so a swap would compile and make choice return the two classes exchanged.
    std::tie(m_gameInZoneBox, m_gameNotInZoneBox) =
        addProcessRow(Process::Game, u"Set SubSpace Priority to:"_s, SubSpaceRowTop,
                      {"gamePriorityLabel", "gameInZoneBox", "gameNotInZoneBox",
                       "changeGameNowMenu", "actionChangeGameNow", "changeGameNowButton"});
    std::tie(m_ownInZoneBox, m_ownNotInZoneBox) =
        addProcessRow(Process::Own, u"Set Our App Priority to:"_s, OurAppRowTop,
                      {"ownPriorityLabel", "ownInZoneBox", "ownNotInZoneBox", "changeOwnNowMenu",
                       "actionChangeOwnNow", "changeOwnNowButton"});

    m_enablePrioritiesButton =
        addCommand(this, "enablePrioritiesButton", u"Enable Priorities"_s,
                   {InZoneLeft, EnableTop, NotInZoneLeft + ListWidth - InZoneLeft, ButtonHeight});
    m_enablePrioritiesButton->setCheckable(true);
    // A push button in a dialog takes Enter while it has the focus; without this, Enter here would
    // toggle the priorities instead of pressing OK.
    m_enablePrioritiesButton->setAutoDefault(false);
    m_enablePrioritiesButton->setToolTip(u"Priorities take effect after entering/leaving zones"_s);
    // Unchecked by Default as well as by a click, so it follows every change of state.
    connect(m_enablePrioritiesButton, &QPushButton::toggled, this,
            &PriorityDialog::updateListsEnabled);

    int left = InZoneLeft;
    QPushButton* defaultButton = addCommand(this, "defaultButton", u"Default"_s,
                                            {left, BottomRowTop, CommandWidth, CommandHeight});
    left += CommandWidth + CommandGap;
    QPushButton* okButton =
        addCommand(this, "okButton", u"OK"_s, {left, BottomRowTop, CommandWidth, CommandHeight});
    okButton->setDefault(true);
    left += CommandWidth + CommandGap;
    QPushButton* cancelButton = addCommand(this, "cancelButton", u"Cancel"_s,
                                           {left, BottomRowTop, CommandWidth, CommandHeight});
    connect(defaultButton, &QPushButton::clicked, this, &PriorityDialog::restoreDefaults);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* helpButton = new PictureButton(this);
    helpButton->setObjectName(u"helpButton"_s);
    helpButton->setFaces(helpFace(false), helpFace(true));
    // 150 twips stay free on the right, and the 15 added at the top centre the 330 high button in
    // the 360 high row.
    helpButton->setGeometry(
        toPixels(TwipsRect{ClientWidth - 150 - HelpSize, BottomRowTop + 15, HelpSize, HelpSize}));
    helpButton->setToolTip(u"Priority Changer Help"_s);
    connect(helpButton, &PictureButton::clicked, this, &PriorityDialog::showHelp);

    showChoice(stored);
}

PriorityChoice PriorityDialog::choice() const
{
    // Values go by position into PriorityChoice's fields. The greyed lists are read too, so the
    // classes come back even when the switch is off.
    return {priorityClassAt(m_gameInZoneBox->currentIndex()),
            priorityClassAt(m_gameNotInZoneBox->currentIndex()),
            priorityClassAt(m_ownInZoneBox->currentIndex()),
            priorityClassAt(m_ownNotInZoneBox->currentIndex()),
            m_enablePrioritiesButton->isChecked()};
}

void PriorityDialog::showChoice(const PriorityChoice& choice)
{
    const std::pair<QComboBox*, qint32> lists[] = {
        {m_gameInZoneBox, choice.gameInZone},
        {m_gameNotInZoneBox, choice.gameNotInZone},
        {m_ownInZoneBox, choice.ownInZone},
        {m_ownNotInZoneBox, choice.ownNotInZone},
    };
    for (const auto& [list, priorityClass] : lists) {
        // A number outside the four classes shows as Normal and is replaced once the choice is
        // read: a stored 0 selects index 0, which reads back as 32.
        list->setCurrentIndex(priorityListIndex(priorityClass));
    }
    m_enablePrioritiesButton->setChecked(choice.enabled);
    // Called outright because toggled fires only on a change: the button starts unchecked, so a
    // stored false would send nothing and leave the lists enabled.
    updateListsEnabled();
}

// Disabling a list keeps its selection, so switching the priorities off and on again loses no
// setting.
void PriorityDialog::updateListsEnabled()
{
    const bool enabled = m_enablePrioritiesButton->isChecked();
    for (QComboBox* list :
         {m_gameInZoneBox, m_gameNotInZoneBox, m_ownInZoneBox, m_ownNotInZoneBox}) {
        list->setEnabled(enabled);
    }
}

// Changes the widgets only; the dialog stays open, and Cancel still drops the defaults.
void PriorityDialog::restoreDefaults()
{
    m_gameInZoneBox->setCurrentIndex(priorityListIndex(HighPriorityClass));
    m_gameNotInZoneBox->setCurrentIndex(priorityListIndex(NormalPriorityClass));
    m_ownInZoneBox->setCurrentIndex(priorityListIndex(NormalPriorityClass));
    m_ownNotInZoneBox->setCurrentIndex(priorityListIndex(NormalPriorityClass));
    m_enablePrioritiesButton->setChecked(false);
}

// The game is searched for at each call, so its id may differ from one call to the next or be
// missing; this program's own process gives a value each time.
std::optional<qint64> PriorityDialog::processOf(Process process)
{
    if (process == Process::Game) {
        return m_processes.findGameProcess();
    }
    return m_processes.ownProcess();
}

// Runs just before the menu opens and ticks the class the process has now. Old ticks are cleared
// first, so with no game running, or a class that is unreadable or none of the four, the menu
// opens with nothing ticked.
void PriorityDialog::checkPresentClass(QMenu* menu, Process process)
{
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        item->setChecked(false);
    }
    const std::optional<qint64> id = processOf(process);
    if (!id) {
        return;
    }
    const std::optional<qint32> present = m_processes.priorityClass(*id);
    if (!present) {
        return;
    }
    for (QAction* item : items) {
        if (item->data().toInt() == *present) {
            item->setChecked(true);
        }
    }
}

// Looks the process up again rather than using the id from the menu's opening, since the game may
// have ended while the menu stood open. Without a game nothing happens and nothing is reported.
void PriorityDialog::changePriorityNow(Process process, qint32 priorityClass)
{
    const std::optional<qint64> id = processOf(process);
    if (!id) {
        return;
    }
    QString refusal;
    // The change stands first in the condition: with the test of m_refused before it, an empty
    // callback would keep the change from being tried.
    if (!m_processes.setPriorityClass(*id, priorityClass, refusal) && m_refused) {
        m_refused(refusal);
    }
}

void PriorityDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as on restoring a minimised window;
    // centring then would undo a move by the user.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

void PriorityDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // A raised frame round the client area: light from the top left, shadow at the bottom right.
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
}

std::pair<QComboBox*, QComboBox*> PriorityDialog::addProcessRow(Process process,
                                                                const QString& caption, int top,
                                                                const RowNames& names)
{
    // The offsets centre each piece on the list's middle: (315 - 225) / 2 = 45 down for the label,
    // and (345 - 315) / 2 = 15 up for the taller button.
    addLabel(this, names.label, caption, {LabelLeft, top + 45, LabelWidth, LabelHeight});
    QComboBox* inZone = addPriorityList(names.inZone, {InZoneLeft, top, ListWidth, ListHeight});
    QComboBox* notInZone =
        addPriorityList(names.notInZone, {NotInZoneLeft, top, ListWidth, ListHeight});
    addChangeNowButton(names.changeNowButton,
                       {ChangeNowLeft, top - 15, ChangeNowWidth, ButtonHeight},
                       addPriorityMenu(names.changeNowMenu, names.changeNowItem, process));
    return {inZone, notInZone};
}

QComboBox* PriorityDialog::addPriorityList(const char* name, const TwipsRect& place)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->setGeometry(toPixels(place));
    // Items go in by PriorityClassList's order, so an item's index is the place that
    // priorityListIndex and priorityClassAt work with. Sorting the list or inserting an item would
    // break both showChoice and choice.
    for (const qint32 priorityClass : PriorityClassList) {
        list->addItem(priorityClassName(priorityClass), priorityClass);
    }
    return list;
}

QPushButton* PriorityDialog::addChangeNowButton(const char* name, const TwipsRect& place,
                                                QMenu* menu)
{
    QPushButton* button = addCommand(this, name, u"Change now"_s, place);
    button->setCheckable(true);
    // Enter belongs to OK even while this button has the focus.
    button->setAutoDefault(false);
    // The button never stays down: going down opens the menu, and the release that follows
    // finds it up and clicks nothing.
    connect(button, &QPushButton::pressed, this, [button, menu] {
        button->setDown(false);
        button->setChecked(false);
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
    });
    // A click() made from code still toggles a checkable button after the handler above has run,
    // so the check is taken off again.
    connect(button, &QPushButton::clicked, this, [button] { button->setChecked(false); });
    return button;
}

QMenu* PriorityDialog::addPriorityMenu(const char* name, const char* itemName, Process process)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name));
    for (const qint32 priorityClass : PriorityClassList) {
        QAction* item = menu->addAction(priorityClassName(priorityClass));
        item->setObjectName(QString::fromLatin1(itemName) + QString::number(priorityClass));
        item->setData(priorityClass);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this, process, priorityClass] { changePriorityNow(process, priorityClass); });
    }
    // The tick is worked out at each opening, as the class can change outside this dialog.
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu, process] { checkPresentClass(menu, process); });
    return menu;
}

void PriorityDialog::showHelp()
{
    m_messageBoxes.show(this, {HelpText, MsgButtons::Ok, MsgIcon::Information, 0});
}

} // namespace zonarium
