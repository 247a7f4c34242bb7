/*
 * Edits two tables in PerZoneTables: the rows that give a zone its player name and password, and
 * the known pairs offered in two combo boxes. Item i of both boxes belongs to known pair i, so
 * pairs are loaded, added and removed in both at once, and a pick in one box moves the other to
 * the same item. Typing changes only the text typed, and either way the text goes directly into
 * the selected row. plnCount is a number of pairs, while plzCount is the index of the last row and
 * is negative when there is none. Hiding passwords affects only what is painted; the boxes and
 * tables hold the plain text.
 */
#include "zonelists/PasswordListWindow.h"

#include "core/PerZoneTables.h"
#include "dialogs/PictureButton.h"
#include "zonelists/ZoneListPictures.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>

#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Shows each password of the drop-down as dots of its length, unless told to reveal them.
class PasswordItemDelegate final : public QStyledItemDelegate
{
public:
    PasswordItemDelegate(QChar dot, QObject* parent) : QStyledItemDelegate(parent), m_dot(dot) {}

    // Only sets the flag; the list has to be repainted by the caller before the change is seen.
    void setRevealed(bool revealed) { m_revealed = revealed; }

    // Changes the text that is painted and leaves the item's data alone, so picking a dotted item
    // still puts the real password into the box. The number of dots equals the length of the text.
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString text = QStyledItemDelegate::displayText(value, locale);
        return m_revealed ? text : QString(text.size(), m_dot);
    }

private:
    QChar m_dot;
    // Starts hidden, so a list shown before any call to setRevealed shows dots.
    bool m_revealed = false;
};

} // namespace

PasswordListWindow::PasswordListWindow(PerZoneTables& tables, StatusLine status, Beep beep,
                                       QWidget* parent)
    : ZoneListWindow(u"Password List"_s, std::move(status), std::move(beep), parent),
      m_tables(tables)
{
    setObjectName(u"PasswordListWindow"_s);
    setWindowIcon(QIcon(keyPicture()));

    auto* playerNameLabel = new QLabel(u"Player Name"_s, this);
    playerNameLabel->setObjectName(u"playerNameLabel"_s);
    auto* playerPasswordLabel = new QLabel(u"Player Password"_s, this);
    playerPasswordLabel->setObjectName(u"playerPasswordLabel"_s);

    m_playerNameBox = new QComboBox(this);
    m_playerNameBox->setObjectName(u"playerNameBox"_s);
    setUpPickList(m_playerNameBox);
    m_playerNameBox->setMinimumWidth(characters(18));

    m_playerPasswordBox = new QComboBox(this);
    m_playerPasswordBox->setObjectName(u"playerPasswordBox"_s);
    setUpPickList(m_playerPasswordBox);
    m_playerPasswordBox->setMinimumWidth(characters(18));
    // The style is asked for the character its line edits use, so the dots in the list match those
    // in the box.
    const auto dot = QChar(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                              m_playerPasswordBox->lineEdit()));
    // The box is the delegate's parent and so deletes it; the item view does not take ownership.
    m_playerPasswordBox->setItemDelegate(new PasswordItemDelegate(dot, m_playerPasswordBox));

    // Under the password box, on the line of the zone name's caption.
    auto* showPasswordBox = new QCheckBox(u"Show"_s, this);
    showPasswordBox->setObjectName(u"showPasswordBox"_s);
    showPasswordBox->setToolTip(u"Show the password"_s);
    zoneNameCaptionRow()->addWidget(showPasswordBox);
    connect(showPasswordBox, &QCheckBox::toggled, this, &PasswordListWindow::showPasswords);
    // The check box starts unticked and toggled fires only on a change, so the hidden state is
    // applied by hand. This has to follow setItemDelegate above, because showPasswords also sets
    // the flag in the delegate.
    showPasswords(false);

    m_addPairButton = new PictureButton(this);
    m_addPairButton->setObjectName(u"addPairButton"_s);
    m_addPairButton->setToolTip(u"Add to List"_s);
    setSignFaces(*m_addPairButton, ButtonSign::Plus);
    m_removePairButton = new PictureButton(this);
    m_removePairButton->setObjectName(u"removePairButton"_s);
    m_removePairButton->setToolTip(u"Remove from List"_s);
    setSignFaces(*m_removePairButton, ButtonSign::Minus);

    // The captions over the two boxes, the + and - at the right end of the password's.
    auto* passwordCaption = new QHBoxLayout;
    passwordCaption->setSpacing(2);
    passwordCaption->addWidget(playerPasswordLabel);
    passwordCaption->addStretch(1);
    passwordCaption->addWidget(m_addPairButton);
    passwordCaption->addWidget(m_removePairButton);
    pickGrid()->addWidget(playerNameLabel, 0, 0);
    pickGrid()->addLayout(passwordCaption, 0, 1);
    pickGrid()->addWidget(m_playerNameBox, 1, 0);
    pickGrid()->addWidget(m_playerPasswordBox, 1, 1);

    // For both boxes, a change of text leads to the Edited method, which only stores it, and a
    // pick leads to the Picked method, which also brings the other box along. Typing a new name
    // therefore leaves the password as it is.
    connect(m_playerNameBox, &QComboBox::editTextChanged, this,
            &PasswordListWindow::playerNameEdited);
    connect(m_playerNameBox, &QComboBox::activated, this, &PasswordListWindow::playerNamePicked);
    connect(m_playerPasswordBox, &QComboBox::editTextChanged, this,
            &PasswordListWindow::playerPasswordEdited);
    connect(m_playerPasswordBox, &QComboBox::activated, this,
            &PasswordListWindow::playerPasswordPicked);
    connect(m_addPairButton, &PictureButton::clicked, this, [this] {
        addKnownPair(m_playerNameBox->currentText(), m_playerPasswordBox->currentText());
    });
    connect(m_removePairButton, &PictureButton::clicked, this, [this] {
        if (const std::optional<int> entry =
                findKnownPair(m_playerNameBox->currentText(), m_playerPasswordBox->currentText())) {
            removeKnownPair(*entry);
        }
    });

    setTabOrder(m_playerNameBox, m_playerPasswordBox);
    setTabOrderAfter(m_playerPasswordBox);
    updatePairButtons();
}

// Both lists are filled in one pass, so they have equal lengths and matching positions; keepInStep
// and removeKnownPair depend on that.
void PasswordListWindow::loadPickLists()
{
    QStringList names;
    QStringList passwords;
    for (int i = 0; i < m_tables.plnCount; ++i) {
        names << m_tables.knownPlayers(i).playerNameList;
        passwords << m_tables.knownPlayers(i).playerPasswordList;
    }
    reloadPickList(m_playerNameBox, names);
    reloadPickList(m_playerPasswordBox, passwords);
}

// Both texts must match in the same entry. With pairs (Ann, x) and (Bob, y), the texts Ann and y
// find nothing, so that mix can be added as a pair of its own.
std::optional<int> PasswordListWindow::findKnownPair(const QString& playerName,
                                                     const QString& playerPassword) const
{
    const QString name = playerName.toLower();
    const QString password = playerPassword.toLower();
    for (int i = 0; i < m_tables.plnCount; ++i) {
        const KnownPlayer& known = m_tables.knownPlayers(i);
        if (known.playerNameList.toLower() == name &&
            known.playerPasswordList.toLower() == password) {
            return i;
        }
    }
    return std::nullopt;
}

void PasswordListWindow::addKnownPair(const QString& playerName, const QString& playerPassword)
{
    // Claims the slot first, so that a full table leaves both boxes unchanged.
    const std::optional<int> entry = m_tables.appendKnownPlayer();
    if (!entry) {
        report(u"Password List: the list of player names is full (%1 names); "
               "remove one before adding another."_s.arg(PerZoneTables::Capacity));
        return;
    }
    m_tables.knownPlayers(*entry) = {playerName, playerPassword};
    m_playerNameBox->addItem(playerName);
    // Both items must be in place before the selection below: keepInStep ignores an item that the
    // other list does not have yet.
    m_playerPasswordBox->addItem(playerPassword);
    selectItem(m_playerNameBox, m_playerNameBox->count() - 1);
    // Only the name was selected above; this stores it in the selected row and moves the password
    // box to the same new item, which stores the password in turn.
    playerNamePicked();
    updatePairButtons();
}

void PasswordListWindow::removeKnownPair(int entry)
{
    if (entry < 0 || entry >= m_tables.plnCount) {
        return;
    }
    // Moves the later pairs down one place. With three pairs and entry 0 removed, 1 moves to 0 and
    // 2 to 1, and plnCount becomes 2.
    for (int i = entry; i < m_tables.plnCount - 1; ++i) {
        m_tables.knownPlayers(i) = m_tables.knownPlayers(i + 1);
    }
    --m_tables.plnCount;
    // The same index is removed from both boxes, or every later name would stand beside the wrong
    // password.
    removePickItem(m_playerNameBox, entry);
    removePickItem(m_playerPasswordBox, entry);
    showSelectedRow();
    updatePairButtons();
}

void PasswordListWindow::updatePairButtons()
{
    const QString name = m_playerNameBox->currentText();
    const QString password = m_playerPasswordBox->currentText();
    // Looks at the pair as a whole: a known name with a new password counts as new and can be
    // added.
    const bool known = findKnownPair(name, password).has_value();
    m_addPairButton->setEnabled(!known && !name.isEmpty() && !password.isEmpty());
    m_removePairButton->setEnabled(known);
}

void PasswordListWindow::playerNameEdited()
{
    // Text that changes while the window itself is altering the lists is not the user's choice and
    // must not be written to the row.
    if (pickListsChanging()) {
        return;
    }
    if (const std::optional<int> row = selectedRow()) {
        m_tables.zonePasswords(*row).playerName = m_playerNameBox->currentText();
    }
    updatePairButtons();
}

// The name is stored before the password box is moved, so the row already holds the new name when
// the password's own handler runs.
void PasswordListWindow::playerNamePicked()
{
    playerNameEdited();
    keepInStep(m_playerNameBox, m_playerPasswordBox, &PasswordListWindow::playerPasswordPicked);
}

void PasswordListWindow::playerPasswordEdited()
{
    if (pickListsChanging()) {
        return;
    }
    if (const std::optional<int> row = selectedRow()) {
        m_tables.zonePasswords(*row).playerPassword = m_playerPasswordBox->currentText();
    }
    updatePairButtons();
}

// Mirrors playerNamePicked, and the two can call each other through keepInStep. Picking name 2
// selects password 2 and runs this method, which finds the name box already at item 2, and the
// chain ends there.
void PasswordListWindow::playerPasswordPicked()
{
    playerPasswordEdited();
    keepInStep(m_playerPasswordBox, m_playerNameBox, &PasswordListWindow::playerNamePicked);
}

int PasswordListWindow::lastRow() const
{
    return m_tables.plzCount;
}

QString PasswordListWindow::zoneNameOf(int row) const
{
    return std::as_const(m_tables).zonePasswords(row).zoneName;
}

void PasswordListWindow::setZoneNameOf(int row, const QString& zoneName)
{
    m_tables.zonePasswords(row).zoneName = zoneName;
}

bool PasswordListWindow::appendBlankRow()
{
    // A settings file may leave no row at all; the first blank row is then row 0.
    if (m_tables.plzCount < 0) {
        // Row 0 may still hold texts from earlier use, so it is cleared before the counter makes
        // it visible.
        m_tables.zonePasswords(0) = {};
        m_tables.plzCount = 0;
        return true;
    }
    return m_tables.appendZonePassword().has_value();
}

// Row plzCount is the last one in use, so it is also the last one read by the copy. With rows 0 to
// 2 and row 0 removed, 1 and 2 move down and plzCount becomes 1; removing the only row leaves -1.
// The caller must pass an existing row.
void PasswordListWindow::removeRow(int row)
{
    for (int i = row; i < m_tables.plzCount; ++i) {
        m_tables.zonePasswords(i) = m_tables.zonePasswords(i + 1);
    }
    --m_tables.plzCount;
}

QString PasswordListWindow::tableFullText() const
{
    return u"Password List: no zone can be added, the list is full (rows 0 to %1)."_s.arg(
        PerZoneTables::Capacity);
}

void PasswordListWindow::showRowInPickBoxes(int row)
{
    // A reference into the table, not a copy, read through a const object because both texts are
    // only to be shown.
    const ZonePasswordRow& shown = std::as_const(m_tables).zonePasswords(row);
    showText(m_playerNameBox, shown.playerName);
    showText(m_playerPasswordBox, shown.playerPassword);
}

QWidget* PasswordListWindow::firstPickBox() const
{
    return m_playerNameBox;
}

void PasswordListWindow::keepInStep(QComboBox* picked, QComboBox* other,
                                    void (PasswordListWindow::*otherPicked)())
{
    // The index is -1 when the box has no current item, and then there is nothing to line up.
    const int item = picked->currentIndex();
    if (item < 0 || item >= other->count()) {
        return;
    }
    const QAbstractItemView* pickedView = picked->view();
    QAbstractItemView* otherView = other->view();
    // The item at the view's top left corner is the first one visible. The other list is scrolled
    // to start at the same row, so that pairs stand level in both; an invalid index, as in an
    // empty list, skips the scrolling.
    const QModelIndex top = pickedView->indexAt(QPoint(0, 0));
    if (top.isValid() && otherView->indexAt(QPoint(0, 0)).row() != top.row()) {
        otherView->scrollTo(other->model()->index(top.row(), other->modelColumn()),
                            QAbstractItemView::PositionAtTop);
    }
    // This test is what ends the mutual calls: otherPicked comes back here with the boxes swapped,
    // and goes on only if the first box shows a different item.
    if (showsOtherItem(other, item)) {
        selectItem(other, item);
        (this->*otherPicked)();
    }
}

void PasswordListWindow::showPasswords(bool shown)
{
    m_playerPasswordBox->lineEdit()->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    // A dynamic_cast is used because the delegate class has no Q_OBJECT macro, which qobject_cast
    // requires.
    if (auto* items = dynamic_cast<PasswordItemDelegate*>(m_playerPasswordBox->itemDelegate())) {
        items->setRevealed(shown);
    }
    // Changing the delegate's flag does not notify the view, so a repaint is requested for a list
    // that may be open.
    m_playerPasswordBox->view()->viewport()->update();
}

// The controls are disconnected while this class's members still exist, since the child widgets
// are deleted only later, in the QWidget base.
PasswordListWindow::~PasswordListWindow()
{
    disconnectControls();
}

} // namespace zonarium
