/*
 * Lays out a modal window for choosing priority classes and moves the values between a
 * PriorityChoice and the controls. showChoice() fills the controls and choice() reads them back;
 * the controls hold the only copy, so OK and Cancel differ just in the dialog's result. The
 * "Change now" menus are a separate path: a pick looks the process up and sets its class at once,
 * whatever button closes the window later.
 */
#include "prioritydialog/PriorityDialog.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/DialogPlacement.h"

#include "dialogs/PictureButton.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessPriorities.h"
#include "priorities/PriorityClasses.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include <optional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

const QString HelpText =
    u"It is recommended to change SubSpace's priority to Real Time only when you are in a zone."_s;

// The help button's face: a "?" on a grey square with a raised or a sunk bevel.
QPixmap helpFace(bool pressed, int size)
{
    QPixmap face(size, size);
    face.fill(QColor(192, 192, 192));
    QPainter painter(&face);
    const QColor light = pressed ? QColor(128, 128, 128) : Qt::white;
    const QColor dark = pressed ? Qt::white : QColor(128, 128, 128);
    // drawLine() paints both end points, so the far edge is at size - 1: a face of 24 pixels ends
    // at 23. The dark lines are drawn after the light ones and so own the two corners they share.
    const int last = size - 1;
    painter.setPen(light);
    painter.drawLine(0, 0, last, 0);
    painter.drawLine(0, 0, 0, last);
    painter.setPen(dark);
    painter.drawLine(0, last, last, last);
    painter.drawLine(last, 0, last, last);
    // Only the raised face gets this second, inner shadow line at the bottom and right; it makes
    // the square look thicker than the sunk one.
    if (!pressed) {
        painter.setPen(QColor(64, 64, 64));
        painter.drawLine(1, last - 1, last - 1, last - 1);
        painter.drawLine(last - 1, 1, last - 1, last - 1);
    }
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * 2 / 3);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    // A sunk face shows its picture one pixel down and right, as a pushed button does.
    const int shift = pressed ? 1 : 0;
    painter.drawText(QRect(shift, shift, size, size), Qt::AlignCenter, u"?"_s);
    return face;
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* addCommand(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    keepCaptionWhole(*button);
    return button;
}

// The grid's columns: the row captions, the two lists, the "Change now" buttons.
constexpr int CaptionColumn = 0;
constexpr int InZoneColumn = 1;
constexpr int NotInZoneColumn = 2;
constexpr int ChangeNowColumn = 3;
constexpr int HeadingRow = 0;
constexpr int GameRow = 1;
constexpr int OwnRow = 2;
constexpr int EnableRow = 3;
constexpr int CommandRow = 4;

} // namespace

// The stored choice is only read here, to fill the controls. The processes and the message boxes
// are kept by reference and used by later clicks, so both must outlive the window. The window
// flags leave a title and a close button.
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
    m_grid = new QGridLayout(this);
    for (const auto& [name, text, column] :
         {std::tuple{"inZoneLabel", u"After entering a zone"_s, InZoneColumn},
          std::tuple{"notInZoneLabel", u"After exiting a zone"_s, NotInZoneColumn}}) {
        QLabel* heading = addLabel(this, name, text);
        heading->setWordWrap(true);
        // Bottom alignment keeps a one-line heading resting on its list when the other heading
        // wraps to two lines.
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        m_grid->addWidget(heading, HeadingRow, column);
    }

    // The rows are built one after the other because Qt's default Tab order is the order of
    // creation: the game's two lists and button, then the program's own.
    std::tie(m_gameInZoneBox, m_gameNotInZoneBox) =
        addProcessRow(Process::Game, u"Set SubSpace Priority to:"_s, GameRow,
                      {"gamePriorityLabel", "gameInZoneBox", "gameNotInZoneBox",
                       "changeGameNowMenu", "actionChangeGameNow", "changeGameNowButton"});
    std::tie(m_ownInZoneBox, m_ownNotInZoneBox) =
        addProcessRow(Process::Own, u"Set Our App Priority to:"_s, OwnRow,
                      {"ownPriorityLabel", "ownInZoneBox", "ownNotInZoneBox", "changeOwnNowMenu",
                       "actionChangeOwnNow", "changeOwnNowButton"});

    m_enablePrioritiesButton = addCommand(this, "enablePrioritiesButton", u"Enable Priorities"_s);
    m_grid->addWidget(m_enablePrioritiesButton, EnableRow, InZoneColumn, 1, 2);
    m_enablePrioritiesButton->setCheckable(true);
    // A push button in a dialog is auto-default unless told otherwise, so Enter would flip the
    // switch while it has the focus instead of pressing OK.
    m_enablePrioritiesButton->setAutoDefault(false);
    m_enablePrioritiesButton->setToolTip(u"Priorities take effect after entering/leaving zones"_s);
    // Unchecked by Default as well as by a click, so it follows every change of state.
    connect(m_enablePrioritiesButton, &QPushButton::toggled, this,
            &PriorityDialog::updateListsEnabled);

    QPushButton* defaultButton = addCommand(this, "defaultButton", u"Default"_s);
    QPushButton* okButton = addCommand(this, "okButton", u"OK"_s);
    okButton->setDefault(true);
    QPushButton* cancelButton = addCommand(this, "cancelButton", u"Cancel"_s);
    connect(defaultButton, &QPushButton::clicked, this, &PriorityDialog::restoreDefaults);
    // Accepting writes nothing anywhere: the chosen values stay in the controls, where choice()
    // finds them.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* helpButton = new PictureButton(this);
    helpButton->setObjectName(u"helpButton"_s);
    // As tall as the buttons beside it, whatever the font.
    const int helpSize = okButton->sizeHint().height();
    helpButton->setFaces(helpFace(false, helpSize), helpFace(true, helpSize));
    helpButton->setToolTip(u"Priority Changer Help"_s);
    connect(helpButton, &PictureButton::clicked, this, &PriorityDialog::showHelp);

    auto* commands = new QHBoxLayout;
    for (QPushButton* command : {defaultButton, okButton, cancelButton}) {
        commands->addWidget(command);
    }
    commands->addStretch(1);
    commands->addWidget(helpButton);
    // The spacer takes CommandRow itself and the buttons go one row below it, which sets them
    // further from the switch than the other rows are from each other.
    m_grid->addItem(new QSpacerItem(0, m_grid->verticalSpacing()), CommandRow, 0);
    m_grid->addLayout(commands, CommandRow + 1, InZoneColumn, 1, 3);
    m_grid->setColumnStretch(InZoneColumn, 1);
    m_grid->setColumnStretch(NotInZoneColumn, 1);
    // The window is held at the layout's size hint, so it follows the font and the captions and
    // the user cannot resize it.
    m_grid->setSizeConstraint(QLayout::SetFixedSize);

    // This has to come last, as it writes to the four lists and the switch created above.
    showChoice(stored);
}

// Lists that are greyed out keep their index, so the four classes are returned even when the
// switch is off. The values must stand in the order of PriorityChoice's fields.
PriorityChoice PriorityDialog::choice() const
{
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
        // The index is right only while the boxes hold the classes in the order
        // priorityListIndex() counts them, so addPriorityList() must not sort or skip entries.
        list->setCurrentIndex(priorityListIndex(priorityClass));
    }
    m_enablePrioritiesButton->setChecked(choice.enabled);
    // setChecked() emits toggled only when the state changes. A new button is unchecked, so
    // showing a choice that is switched off would emit nothing and leave the lists enabled without
    // this call.
    updateListsEnabled();
}

void PriorityDialog::updateListsEnabled()
{
    const bool enabled = m_enablePrioritiesButton->isChecked();
    for (QComboBox* list :
         {m_gameInZoneBox, m_gameNotInZoneBox, m_ownInZoneBox, m_ownNotInZoneBox}) {
        list->setEnabled(enabled);
    }
}

// Only the controls change: High for the game in a zone, Normal for the other three, and the
// switch off. Unchecking a switch that was on also greys the lists, through its toggled signal.
void PriorityDialog::restoreDefaults()
{
    m_gameInZoneBox->setCurrentIndex(priorityListIndex(HighPriorityClass));
    m_gameNotInZoneBox->setCurrentIndex(priorityListIndex(NormalPriorityClass));
    m_ownInZoneBox->setCurrentIndex(priorityListIndex(NormalPriorityClass));
    m_ownNotInZoneBox->setCurrentIndex(priorityListIndex(NormalPriorityClass));
    m_enablePrioritiesButton->setChecked(false);
}

// The game is looked up at each call and no id is kept, so one that starts or ends while the
// window is open is noticed. Only the game can be absent; the program's own process always gives
// an id.
std::optional<qint64> PriorityDialog::processOf(Process process)
{
    if (process == Process::Game) {
        return m_processes.findGameProcess();
    }
    return m_processes.ownProcess();
}

void PriorityDialog::checkPresentClass(QMenu* menu, Process process)
{
    const QList<QAction*> items = menu->actions();
    // The items are in no exclusive group, and picking a checkable item toggles its mark. All
    // marks are therefore cleared first, which also leaves the menu without one when the game is
    // not running, its class cannot be read or the class is not in the list.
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

// The process is looked up again here because the game may have ended while the menu was open;
// then the pick does nothing and reports nothing.
void PriorityDialog::changePriorityNow(Process process, qint32 priorityClass)
{
    const std::optional<qint64> id = processOf(process);
    if (!id) {
        return;
    }
    QString refusal;
    // The callback is tested because calling an empty std::function throws.
    if (!m_processes.setPriorityClass(*id, priorityClass, refusal) && m_refused) {
        m_refused(refusal);
    }
}

void PriorityDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Centring only on the program's own show keeps the place the user has moved the
    // window to.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

void PriorityDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // A raised frame round the client area: light from the top left, shadow at the bottom right.
    QPainter painter(this);
    // The last pixel column and row are one less than the size: a window 400 wide ends at 399.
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
                                                                const QString& caption, int row,
                                                                const RowNames& names)
{
    m_grid->addWidget(addLabel(this, names.label, caption), row, CaptionColumn);
    QComboBox* inZone = addPriorityList(names.inZone);
    m_grid->addWidget(inZone, row, InZoneColumn);
    QComboBox* notInZone = addPriorityList(names.notInZone);
    m_grid->addWidget(notInZone, row, NotInZoneColumn);
    // The menu is made first, as the button's press handler captures a pointer to it. Both are
    // children of the dialog and are destroyed with it.
    m_grid->addWidget(
        addChangeNowButton(names.changeNowButton,
                           addPriorityMenu(names.changeNowMenu, names.changeNowItem, process)),
        row, ChangeNowColumn);
    return {inZone, notInZone};
}

QComboBox* PriorityDialog::addPriorityList(const char* name)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    for (const qint32 priorityClass : PriorityClassList) {
        list->addItem(priorityClassName(priorityClass), priorityClass);
    }
    return list;
}

QPushButton* PriorityDialog::addChangeNowButton(const char* name, QMenu* menu)
{
    QPushButton* button = addCommand(this, name, u"Change now"_s);
    button->setCheckable(true);
    // Enter belongs to OK even while this button has the focus.
    button->setAutoDefault(false);
    // The button never stays down: going down opens the menu, and the release that follows
    // finds it up and clicks nothing.
    connect(button, &QPushButton::pressed, this, [button, menu] {
        button->setDown(false);
        button->setChecked(false);
        // popup() returns at once, whereas exec() would hold this handler until the menu closed.
        // The menu opens at the button's lower left corner.
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
    });
    // A click made by calling click() toggles the button after pressed has already run, so the
    // check is taken off once more here.
    connect(button, &QPushButton::clicked, this, [button] { button->setChecked(false); });
    return button;
}

QMenu* PriorityDialog::addPriorityMenu(const char* name, const char* itemName, Process process)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name));
    for (const qint32 priorityClass : PriorityClassList) {
        QAction* item = menu->addAction(priorityClassName(priorityClass));
        // The class number completes the name: 128 in the game's menu gives
        // actionChangeGameNow128.
        item->setObjectName(QString::fromLatin1(itemName) + QString::number(priorityClass));
        item->setData(priorityClass);
        item->setCheckable(true);
        // The handler captures which process is meant, not its id, so the menu stays valid when
        // the game is restarted.
        connect(item, &QAction::triggered, this,
                [this, process, priorityClass] { changePriorityNow(process, priorityClass); });
    }
    // The mark is set anew at each opening, since the class may have been changed elsewhere since
    // the last one.
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu, process] { checkPresentClass(menu, process); });
    return menu;
}

void PriorityDialog::showHelp()
{
    m_messageBoxes.show(this, {HelpText, MsgButtons::Ok, MsgIcon::Information, 0});
}

} // namespace zonarium
