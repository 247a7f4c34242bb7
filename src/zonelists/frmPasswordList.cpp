/*
 * Edits the player name and password kept for each zone, and a list of known name and password
 * pairs to pick from. Two drop-downs show the halves of the pairs, with item n of both belonging
 * to entry n + 1. Picking in one selects the partner in the other, whereas typing changes one half
 * alone. Both boxes write into the selected row as they change, and the base window handles the
 * zone rows through the overrides here. Passwords appear as dots, in the box and in its list,
 * until the check box is ticked.
 */
#include "zonelists/frmPasswordList.h"

#include "core/PerZoneTables.h"
#include "core/Twips.h"
#include "dialogs/PictureButton.h"
#include "zonelists/ZoneListPictures.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyledItemDelegate>

#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// These are twips, like the other window's. The name column runs from 120 to 2055 and the password
// column from 2160 to 4275, which leaves a gap of 105.
constexpr int LabelTop = 75;
constexpr int LabelHeight = 225;
constexpr int BoxTop = 330;
constexpr int BoxHeight = 315;
constexpr int NameLeft = 120;
constexpr int NameWidth = 1935;
constexpr int PasswordLeft = 2160;
constexpr int PasswordWidth = 2115;
constexpr int PictureTop = 60;
constexpr int PictureWidth = 255;
constexpr int PictureHeight = 225;
constexpr int ShowWidth = 840;

// Shows each password of the drop-down as dots of its length, unless told to reveal them.
class PasswordItemDelegate final : public QStyledItemDelegate
{
public:
    PasswordItemDelegate(QChar dot, QObject* parent) : QStyledItemDelegate(parent), m_dot(dot) {}

    // Changes the flag without repainting; the caller has to update the view.
    void setRevealed(bool revealed) { m_revealed = revealed; }

    // Replaces what is painted, not what is stored, so picking a dotted line still yields the real
    // password. A text of four characters shows as four dots, and an empty one as nothing.
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString text = QStyledItemDelegate::displayText(value, locale);
        return m_revealed ? text : QString(text.size(), m_dot);
    }

private:
    QChar m_dot;
    bool m_revealed = false;
};

} // namespace

// Keeps a reference to the tables, which must outlive the window.
frmPasswordList::frmPasswordList(PerZoneTables& tables, StatusLine status, Beep beep,
                                 QWidget* parent)
    : ZoneListWindow(u"Password List"_s, ClientWidth, std::move(status), std::move(beep), parent),
      m_tables(tables)
{
    setObjectName(u"frmPasswordList"_s);
    setWindowIcon(QIcon(KeyPicture()));

    Label1 = new QLabel(u"Player Name"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(ToPixels(TwipsRect{NameLeft, LabelTop, NameWidth, LabelHeight}));
    Label2 = new QLabel(u"Player Password"_s, this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setGeometry(ToPixels(TwipsRect{PasswordLeft, LabelTop, 1500, LabelHeight}));

    cmbPlayerName = new QComboBox(this);
    cmbPlayerName->setObjectName(u"cmbPlayerName"_s);
    setUpPickList(cmbPlayerName);
    cmbPlayerName->setGeometry(ToPixels(TwipsRect{NameLeft, BoxTop, NameWidth, BoxHeight}));

    cmbPlayerPassword = new QComboBox(this);
    cmbPlayerPassword->setObjectName(u"cmbPlayerPassword"_s);
    setUpPickList(cmbPlayerPassword);
    cmbPlayerPassword->setGeometry(
        ToPixels(TwipsRect{PasswordLeft, BoxTop, PasswordWidth, BoxHeight}));
    // Asks the style for the character its password fields use, so the list's dots match those in
    // the box.
    const auto dot = QChar(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                              cmbPlayerPassword->lineEdit()));
    // The box is made the delegate's parent so that the delegate is destroyed along with it.
    cmbPlayerPassword->setItemDelegate(new PasswordItemDelegate(dot, cmbPlayerPassword));

    // Under the password box, on the line of the zone name's caption.
    chkShowPassword = new QCheckBox(u"Show"_s, this);
    chkShowPassword->setObjectName(u"chkShowPassword"_s);
    chkShowPassword->setToolTip(u"Show the password"_s);
    // Ends flush with the password box: 2160 + 2115 - 840 = 3435 is the left edge and 4275 the
    // right.
    chkShowPassword->setGeometry(ToPixels(
        TwipsRect{PasswordLeft + PasswordWidth - ShowWidth, 705, ShowWidth, LabelHeight + 30}));
    connect(chkShowPassword, &QCheckBox::toggled, this, &frmPasswordList::showPasswords);
    // The check box starts unticked and sends no signal for that, so hiding is done by hand. It
    // has to follow setItemDelegate(), as it sets the delegate's flag too.
    showPasswords(false);

    // Gives 4020 for the minus and 3735 for the plus, with 30 twips between them.
    const int deleteLeft = PasswordLeft + PasswordWidth - PictureWidth;
    imgAddPlayerNamePassword = new PictureButton(this);
    imgAddPlayerNamePassword->setObjectName(u"imgAddPlayerNamePassword"_s);
    imgAddPlayerNamePassword->setToolTip(u"Add to List"_s);
    SetSignFaces(*imgAddPlayerNamePassword, ButtonSign::Plus);
    imgAddPlayerNamePassword->setGeometry(ToPixels(
        TwipsRect{deleteLeft - 30 - PictureWidth, PictureTop, PictureWidth, PictureHeight}));
    imgDeletePlayerNamePassword = new PictureButton(this);
    imgDeletePlayerNamePassword->setObjectName(u"imgDeletePlayerNamePassword"_s);
    imgDeletePlayerNamePassword->setToolTip(u"Remove from List"_s);
    SetSignFaces(*imgDeletePlayerNamePassword, ButtonSign::Minus);
    imgDeletePlayerNamePassword->setGeometry(
        ToPixels(TwipsRect{deleteLeft, PictureTop, PictureWidth, PictureHeight}));

    connect(cmbPlayerName, &QComboBox::editTextChanged, this,
            &frmPasswordList::cmbPlayerName_Change);
    connect(cmbPlayerName, &QComboBox::activated, this, &frmPasswordList::cmbPlayerName_Click);
    connect(cmbPlayerPassword, &QComboBox::editTextChanged, this,
            &frmPasswordList::cmbPlayerPassword_Change);
    connect(cmbPlayerPassword, &QComboBox::activated, this,
            &frmPasswordList::cmbPlayerPassword_Click);
    connect(imgAddPlayerNamePassword, &PictureButton::clicked, this, [this] {
        DoAddPlayerNamePassword(cmbPlayerName->currentText(), cmbPlayerPassword->currentText());
    });
    // A pair that is not in the list gives entry 0, and the removal then does nothing.
    connect(imgDeletePlayerNamePassword, &PictureButton::clicked, this, [this] {
        DoRemovePlayerNamePassword(
            HavePlayerNamePassword(cmbPlayerName->currentText(), cmbPlayerPassword->currentText()));
    });

    setTabOrder(cmbPlayerName, cmbPlayerPassword);
    setTabOrder(cmbPlayerPassword, txtZoneName);
    setTabOrder(txtZoneName, lstZones);
    UpdateimgAddPlayerNamePassword();
    UpdateimgDeletePlayerNamePassword();
}

// One pass fills both lists, so they have equal length and order. keepInStep() depends on that
// when it uses one item number for both boxes.
void frmPasswordList::LoadcmbPlayerNamePassword()
{
    QStringList names;
    QStringList passwords;
    for (int i = 1; i <= m_tables.PLNCount; ++i) {
        names << m_tables.KnownPlayers(i).PlayerNameList;
        passwords << m_tables.KnownPlayers(i).PlayerPasswordList;
    }
    reloadPickList(cmbPlayerName, names);
    reloadPickList(cmbPlayerPassword, passwords);
}

// Both halves must match in the same entry, without regard to case. One name with two different
// passwords therefore makes two separate entries. Returns 0 when there is no match, as entries
// start at 1.
qint16 frmPasswordList::HavePlayerNamePassword(const QString& NewPlayerName,
                                               const QString& NewPlayerPassword) const
{
    const QString name = NewPlayerName.toLower();
    const QString password = NewPlayerPassword.toLower();
    for (int i = 1; i <= m_tables.PLNCount; ++i) {
        const KnownPlayer& known = m_tables.KnownPlayers(i);
        if (known.PlayerNameList.toLower() == name &&
            known.PlayerPasswordList.toLower() == password) {
            return static_cast<qint16>(i);
        }
    }
    return 0;
}

// Appends the pair to the table, then to both boxes, and selects it. When the table is full it
// reports that and changes nothing.
void frmPasswordList::DoAddPlayerNamePassword(const QString& NewPlayerName,
                                              const QString& NewPlayerPassword)
{
    const int entry = m_tables.appendKnownPlayer();
    if (entry == 0) {
        report(u"Password List: the list of player names is full (%1 names); "
               "remove one before adding another."_s.arg(PerZoneTables::Capacity));
        return;
    }
    m_tables.KnownPlayers(entry) = {NewPlayerName, NewPlayerPassword};
    cmbPlayerName->addItem(NewPlayerName);
    cmbPlayerPassword->addItem(NewPlayerPassword);
    // Both items must be in place by now. With three pairs already listed, the new one is item 3:
    // the name box selects it here, and the click handler then brings the password box to item 3
    // as well.
    selectItem(cmbPlayerName, cmbPlayerName->count() - 1);
    cmbPlayerName_Click();
    UpdateimgAddPlayerNamePassword();
    UpdateimgDeletePlayerNamePassword();
}

void frmPasswordList::DoRemovePlayerNamePassword(int Index)
{
    if (Index < 1 || Index > m_tables.PLNCount) {
        return;
    }
    // Moves the later pairs down by one, so removing entry 1 of 3 leaves the old 2 and 3 as 1 and
    // 2.
    for (int i = Index; i < m_tables.PLNCount; ++i) {
        m_tables.KnownPlayers(i) = m_tables.KnownPlayers(i + 1);
    }
    --m_tables.PLNCount;
    // The same item leaves both boxes, which keeps them parallel. The texts on show stay, and so
    // does the selected row's pair.
    removePickItem(cmbPlayerName, Index - 1);
    removePickItem(cmbPlayerPassword, Index - 1);
    UpdateTextBoxes();
    UpdateimgAddPlayerNamePassword();
    UpdateimgDeletePlayerNamePassword();
}

void frmPasswordList::UpdateimgAddPlayerNamePassword()
{
    const QString name = cmbPlayerName->currentText();
    const QString password = cmbPlayerPassword->currentText();
    // A known name with a new password may be added, since the pair as a whole is looked up;
    // either half being empty forbids it.
    imgAddPlayerNamePassword->setEnabled(HavePlayerNamePassword(name, password) == 0 &&
                                         !name.isEmpty() && !password.isEmpty());
}

void frmPasswordList::UpdateimgDeletePlayerNamePassword()
{
    imgDeletePlayerNamePassword->setEnabled(
        HavePlayerNamePassword(cmbPlayerName->currentText(), cmbPlayerPassword->currentText()) > 0);
}

void frmPasswordList::cmbPlayerName_Change()
{
    // A reload empties the box for a moment, and that must not reach the selected row.
    if (pickListsChanging()) {
        return;
    }
    if (const int row = selectedRow(); row >= 0) {
        m_tables.ZonePasswords(row).PlayerName = cmbPlayerName->currentText();
    }
    UpdateimgAddPlayerNamePassword();
    UpdateimgDeletePlayerNamePassword();
}

// Stores the name, then brings the password box along, whose click handler stores the password and
// calls keepInStep() back. Picking name item 2 moves the password to item 2; the call back finds
// the name box already there and the round ends.
void frmPasswordList::cmbPlayerName_Click()
{
    cmbPlayerName_Change();
    keepInStep(cmbPlayerName, cmbPlayerPassword, &frmPasswordList::cmbPlayerPassword_Click);
}

// Writes the password half alone and leaves the name box as it is, so a row may hold a pair that
// is not in the list.
void frmPasswordList::cmbPlayerPassword_Change()
{
    if (pickListsChanging()) {
        return;
    }
    if (const int row = selectedRow(); row >= 0) {
        m_tables.ZonePasswords(row).PlayerPassword = cmbPlayerPassword->currentText();
    }
    UpdateimgAddPlayerNamePassword();
    UpdateimgDeletePlayerNamePassword();
}

void frmPasswordList::cmbPlayerPassword_Click()
{
    cmbPlayerPassword_Change();
    keepInStep(cmbPlayerPassword, cmbPlayerName, &frmPasswordList::cmbPlayerName_Click);
}

// PLZCount is the last row's index, so -1 means there is no row, while PLNCount counts the pairs
// from 1.
int frmPasswordList::lastRow() const
{
    return m_tables.PLZCount;
}

QString frmPasswordList::zoneNameOf(int row) const
{
    return std::as_const(m_tables).ZonePasswords(row).ZoneName;
}

void frmPasswordList::setZoneNameOf(int row, const QString& zoneName)
{
    m_tables.ZonePasswords(row).ZoneName = zoneName;
}

bool frmPasswordList::appendBlankRow()
{
    // A settings file may leave no row at all; the first blank row is then row 0.
    if (m_tables.PLZCount < 0) {
        m_tables.ZonePasswords(0) = {};
        m_tables.PLZCount = 0;
        return true;
    }
    // Row 0 was handled above, so 0 from here can mean that the table is full.
    return m_tables.appendZonePassword() != 0;
}

void frmPasswordList::removeRow(int row)
{
    // With last row 3, removing row 1 copies 2 to 1 and 3 to 2; the last row is then 2.
    for (int i = row; i < m_tables.PLZCount; ++i) {
        m_tables.ZonePasswords(i) = m_tables.ZonePasswords(i + 1);
    }
    --m_tables.PLZCount;
}

QString frmPasswordList::tableFullText() const
{
    return u"Password List: no zone can be added, the list is full (rows 0 to %1)."_s.arg(
        PerZoneTables::Capacity);
}

void frmPasswordList::showRowInPickBoxes(int row)
{
    // This refers to the row itself. Setting the name box stores the name in that row while it is
    // being read, but the password stays untouched until its own turn.
    const ZonePasswordRow& shown = std::as_const(m_tables).ZonePasswords(row);
    showText(cmbPlayerName, shown.PlayerName);
    showText(cmbPlayerPassword, shown.PlayerPassword);
}

void frmPasswordList::loadPickLists()
{
    LoadcmbPlayerNamePassword();
}

QWidget* frmPasswordList::firstPickBox() const
{
    return cmbPlayerName;
}

// Gives the other box the item just picked, and its list the same top line. The last argument is
// the other box's click handler, needed because selecting from code does not send activated.
void frmPasswordList::keepInStep(QComboBox* picked, QComboBox* other,
                                 void (frmPasswordList::*otherClick)())
{
    const int item = picked->currentIndex();
    // A typed text may leave no current item, index -1, and then there is no partner to select.
    if (item < 0 || item >= other->count()) {
        return;
    }
    const QAbstractItemView* pickedView = picked->view();
    QAbstractItemView* otherView = other->view();
    // The item under the view's top left corner is the first visible line; it is invalid when
    // nothing lies there, and scrolling is then skipped.
    const QModelIndex top = pickedView->indexAt(QPoint(0, 0));
    if (top.isValid() && otherView->indexAt(QPoint(0, 0)).row() != top.row()) {
        otherView->scrollTo(other->model()->index(top.row(), other->modelColumn()),
                            QAbstractItemView::PositionAtTop);
    }
    // This test ends the mutual calls of the two click handlers: once both boxes show the same
    // item, neither calls the other again.
    if (showsOtherItem(other, item)) {
        selectItem(other, item);
        (this->*otherClick)();
    }
}

// Switches the box and its list together. The stored texts do not change, just how they are drawn.
void frmPasswordList::showPasswords(bool shown)
{
    cmbPlayerPassword->lineEdit()->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    if (auto* items = dynamic_cast<PasswordItemDelegate*>(cmbPlayerPassword->itemDelegate())) {
        items->setRevealed(shown);
    }
    // The delegate's new flag does not repaint anything, so a list that is open is redrawn from
    // here.
    cmbPlayerPassword->view()->viewport()->update();
}

frmPasswordList::~frmPasswordList()
{
    // Has to run before the base destructor, while the handlers' boxes and buttons are still there
    // to be used.
    disconnectControls();
}

} // namespace zonarium
