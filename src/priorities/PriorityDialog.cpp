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
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// The grid, in twips: the row labels, two columns of lists, then the "Change now" buttons.
constexpr int LabelLeft = 120;
constexpr int LabelWidth = 2250;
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
constexpr int BottomRowTop = 1860;
constexpr int CommandWidth = 990;
constexpr int CommandHeight = 360;
constexpr int CommandGap = 75;
constexpr int HelpSize = 330;

const QString HelpText =
    u"It is recommended to change SubSpace's priority to Real Time only when you are in a zone."_s;

// The help button's face: a "?" on a grey square with a raised or a sunk bevel.
QPixmap helpFace(bool pressed)
{
    const int size = ToPixels(HelpSize);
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
    label->setGeometry(ToPixels(place));
    return label;
}

QPushButton* addCommand(QWidget* parent, const char* name, const QString& caption,
                        const TwipsRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(ToPixels(place));
    return button;
}

} // namespace

PriorityDialog::PriorityDialog(ProgramOptions& options, ProcessPriorities& processes,
                                       MessageBoxes& messageBoxes,
                                       std::function<void()> updatePriorityTimer,
                                       std::function<void(const QString&)> refused, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_options(options), m_processes(processes), m_messageBoxes(messageBoxes),
      m_updatePriorityTimer(std::move(updatePriorityTimer)), m_refused(std::move(refused))
{
    setObjectName(u"PriorityDialog"_s);
    setWindowTitle(u"Priority Changer"_s);
    setModal(true);
    setFixedSize(ToPixels(ClientWidth), ToPixels(ClientHeight));

    m_inZoneLabel = addLabel(this, "inZoneLabel", u"After entering a zone"_s,
                                    {InZoneLeft, HeadingTop, ListWidth, HeadingHeight});
    m_notInZoneLabel = addLabel(this, "notInZoneLabel", u"After exiting a zone"_s,
                                   {NotInZoneLeft, HeadingTop, ListWidth, HeadingHeight});

    for (QLabel* heading : {m_inZoneLabel, m_notInZoneLabel}) {
        heading->setWordWrap(true);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }

    m_gamePriorityLabel = addLabel(this, "gamePriorityLabel", u"Set SubSpace Priority to:"_s,
                                   {LabelLeft, SubSpaceRowTop + 45, LabelWidth, LabelHeight});
    m_gameInZoneBox = addPriorityList(
        "gameInZoneBox", {InZoneLeft, SubSpaceRowTop, ListWidth, ListHeight});
    m_gameNotInZoneBox = addPriorityList(
        "gameNotInZoneBox", {NotInZoneLeft, SubSpaceRowTop, ListWidth, ListHeight});
    m_changeGameNowButton = addChangeNowButton(
        "changeGameNowButton",
        {ChangeNowLeft, SubSpaceRowTop - 15, ChangeNowWidth, ButtonHeight}, SubSpaceMenu);

    m_ownPriorityLabel = addLabel(this, "ownPriorityLabel", u"Set Our App Priority to:"_s,
                                 {LabelLeft, OurAppRowTop + 45, LabelWidth, LabelHeight});
    m_ownInZoneBox = addPriorityList("ownInZoneBox",
                                              {InZoneLeft, OurAppRowTop, ListWidth, ListHeight});
    m_ownNotInZoneBox = addPriorityList(
        "ownNotInZoneBox", {NotInZoneLeft, OurAppRowTop, ListWidth, ListHeight});
    m_changeOwnNowButton = addChangeNowButton(
        "changeOwnNowButton",
        {ChangeNowLeft, OurAppRowTop - 15, ChangeNowWidth, ButtonHeight}, OurAppMenu);

    m_enablePrioritiesBox =
        addCommand(this, "enablePrioritiesBox", u"Enable Priorities"_s,
                   {InZoneLeft, EnableTop, NotInZoneLeft + ListWidth - InZoneLeft, ButtonHeight});
    m_enablePrioritiesBox->setCheckable(true);
    m_enablePrioritiesBox->setAutoDefault(false);
    m_enablePrioritiesBox->setToolTip(u"Priorities take effect after entering/leaving zones"_s);
    // Unchecked by Default as well as by a click, so it follows every change of state.
    connect(m_enablePrioritiesBox, &QPushButton::toggled, this,
            &PriorityDialog::UpdateEnableControls);

    int left = InZoneLeft;
    m_defaultButton = addCommand(this, "defaultButton", u"Default"_s,
                            {left, BottomRowTop, CommandWidth, CommandHeight});
    left += CommandWidth + CommandGap;
    m_okButton = addCommand(this, "okButton", u"OK"_s, {left, BottomRowTop, CommandWidth, CommandHeight});
    m_okButton->setDefault(true);
    left += CommandWidth + CommandGap;
    m_cancelButton = addCommand(this, "cancelButton", u"Cancel"_s,
                           {left, BottomRowTop, CommandWidth, CommandHeight});
    connect(m_defaultButton, &QPushButton::clicked, this, &PriorityDialog::restoreDefaults);
    connect(m_okButton, &QPushButton::clicked, this, &PriorityDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &PriorityDialog::cancel);

    m_helpButton = new PictureButton(this);
    m_helpButton->setObjectName(u"helpButton"_s);
    m_helpButton->setFaces(helpFace(false), helpFace(true));
    m_helpButton->setGeometry(
        ToPixels(TwipsRect{ClientWidth - 150 - HelpSize, BottomRowTop + 15, HelpSize, HelpSize}));
    m_helpButton->setToolTip(u"Priority Changer Help"_s);
    connect(m_helpButton, &PictureButton::clicked, this, &PriorityDialog::showHelp);

    m_priorityMenu[SubSpaceMenu] =
        addPriorityMenu(SubSpaceMenu, "changeGameNowMenu",
                        &PriorityDialog::changeGamePriorityNow);
    m_priorityMenu[OurAppMenu] =
        addPriorityMenu(OurAppMenu, "changeOwnNowMenu",
                        &PriorityDialog::changeOwnPriorityNow);

    showSettings();
}

void PriorityDialog::showSettings()
{
    applyAllControls();
    const std::pair<QComboBox*, qint32> lists[] = {
        {m_gameInZoneBox, m_options.SubSpacePriorityInZone},
        {m_gameNotInZoneBox, m_options.SubSpacePriorityNotInZone},
        {m_ownInZoneBox, m_options.OurAppPriorityInZone},
        {m_ownNotInZoneBox, m_options.OurAppPriorityNotInZone},
    };
    for (const auto& [list, stored] : lists) {
        list->setCurrentIndex(PriorityListIndex(stored));
    }
    m_enablePrioritiesBox->setChecked(m_options.EnablePriorities);
    UpdateEnableControls();
}

void PriorityDialog::applyAllControls()
{
    for (QComboBox* list : {m_gameInZoneBox, m_gameNotInZoneBox,
                            m_ownInZoneBox, m_ownNotInZoneBox}) {
        list->clear();
        for (const qint32 priorityClass : PriorityClassList) {
            list->addItem(PriorityClassName(priorityClass), priorityClass);
        }
    }
}

void PriorityDialog::UpdateEnableControls()
{
    const bool enabled = m_enablePrioritiesBox->isChecked();
    for (QComboBox* list : {m_gameInZoneBox, m_gameNotInZoneBox,
                            m_ownInZoneBox, m_ownNotInZoneBox}) {
        list->setEnabled(enabled);
    }
}

void PriorityDialog::restoreDefaults()
{
    m_gameInZoneBox->setCurrentIndex(PriorityListIndex(HighPriorityClass));
    m_gameNotInZoneBox->setCurrentIndex(PriorityListIndex(NormalPriorityClass));
    m_ownInZoneBox->setCurrentIndex(PriorityListIndex(NormalPriorityClass));
    m_ownNotInZoneBox->setCurrentIndex(PriorityListIndex(NormalPriorityClass));
    m_enablePrioritiesBox->setChecked(false);
}

void PriorityDialog::confirm()
{
    m_options.SubSpacePriorityInZone = PriorityClassAt(m_gameInZoneBox->currentIndex());
    m_options.SubSpacePriorityNotInZone =
        PriorityClassAt(m_gameNotInZoneBox->currentIndex());
    m_options.OurAppPriorityInZone = PriorityClassAt(m_ownInZoneBox->currentIndex());
    m_options.OurAppPriorityNotInZone = PriorityClassAt(m_ownNotInZoneBox->currentIndex());
    m_options.EnablePriorities = m_enablePrioritiesBox->isChecked();
    if (m_updatePriorityTimer) {
        m_updatePriorityTimer();
    }
    accept();
}

void PriorityDialog::cancel()
{
    reject();
}

void PriorityDialog::pickPriority(int index)
{
    QMenu* menu = m_priorityMenu.at(static_cast<std::size_t>(index));
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        item->setChecked(false);
    }
    const std::optional<qint64> process =
        index == SubSpaceMenu ? m_processes.findGameProcess() : m_processes.ownProcess();
    if (!process) {
        return;
    }
    const std::optional<qint32> present = m_processes.priorityClass(*process);
    if (!present) {
        return;
    }
    for (QAction* item : items) {
        if (item->data().toInt() == *present) {
            item->setChecked(true);
        }
    }
}

void PriorityDialog::changeGamePriorityNow(qint32 priorityClass)
{
    if (const std::optional<qint64> game = m_processes.findGameProcess()) {
        setClass(*game, priorityClass);
    }
}

void PriorityDialog::changeOwnPriorityNow(qint32 priorityClass)
{
    setClass(m_processes.ownProcess(), priorityClass);
}

void PriorityDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        CentreOnScreen(*this);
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

QComboBox* PriorityDialog::addPriorityList(const char* name, const TwipsRect& place)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->setGeometry(ToPixels(place));
    return list;
}

QPushButton* PriorityDialog::addChangeNowButton(const char* name, const TwipsRect& place,
                                                    int menu)
{
    QPushButton* button = addCommand(this, name, u"Change now"_s, place);
    button->setCheckable(true);
    // Enter belongs to OK even while this button has the focus.
    button->setAutoDefault(false);
    // The button never stays down: going down opens the menu, and the release that follows
    // finds it up and clicks nothing.
    connect(button, &QPushButton::pressed, this, [this, button, menu] {
        button->setDown(false);
        button->setChecked(false);
        popUpMenu(button, menu);
    });
    connect(button, &QPushButton::clicked, this, [button] { button->setChecked(false); });
    return button;
}

QMenu* PriorityDialog::addPriorityMenu(int index, const char* itemName,
                                           void (PriorityDialog::*choose)(qint32))
{
    auto* menu = new QMenu(this);
    menu->setObjectName(u"priorityMenu%1"_s.arg(index));
    for (const qint32 priorityClass : PriorityClassList) {
        QAction* item = menu->addAction(PriorityClassName(priorityClass));
        item->setObjectName(QString::fromLatin1(itemName) + QString::number(priorityClass));
        item->setData(priorityClass);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this, choose, priorityClass] { (this->*choose)(priorityClass); });
    }
    connect(menu, &QMenu::aboutToShow, this, [this, index] { pickPriority(index); });
    return menu;
}

void PriorityDialog::popUpMenu(QPushButton* button, int menu)
{
    m_priorityMenu.at(static_cast<std::size_t>(menu))
        ->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

void PriorityDialog::setClass(qint64 process, qint32 priorityClass)
{
    QString refusal;
    if (!m_processes.setPriorityClass(process, priorityClass, refusal) && m_refused) {
        m_refused(refusal);
    }
}

void PriorityDialog::showHelp()
{
    m_messageBoxes.show(this, {HelpText, MsgButtons::Ok, MsgIcon::Information, 0});
}

} // namespace zonarium
