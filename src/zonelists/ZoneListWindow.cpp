/*
 * Runs a modeless dialog that edits a table of zone rows which a derived class supplies through
 * virtual functions. Line n of the zone list stands for row n, so appending and removing change
 * the table and the list together. Selecting a line copies its row into the boxes, and typing in
 * the name box goes straight back into the row and its line. The table is read in when the window
 * is first shown and again at each activation. Keys pass through the event filter first, which
 * turns some of them into moves of the selection.
 */
#include "zonelists/ZoneListWindow.h"

#include "dialogs/DialogPlacement.h"

#include "zonelists/ZoneListPictures.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Page Up and Page Down move the selection this many lines.
constexpr int PageLines = 8;

const QString EnterCharacter = u"\r"_s;

// Qt reports the main Return key and the keypad Enter under different codes, so both are tested.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

ZoneListWindow::ZoneListWindow(const QString& caption, StatusLine status, Beep beep,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_status(std::move(status)), m_beep(std::move(beep))
{
    setWindowTitle(caption);
    setModal(false);
    // Closing destroys the object, so it has to be created with new, and a pointer kept elsewhere
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* zoneNameLabel = new QLabel(u"Zone Name"_s, this);
    zoneNameLabel->setObjectName(u"zoneNameLabel"_s);

    m_zoneNameEdit = new QLineEdit(this);
    m_zoneNameEdit->setObjectName(u"zoneNameEdit"_s);
    m_zoneNameEdit->installEventFilter(this);
    // This also fires when code puts another name into the box, so selecting a row runs
    // zoneNameEdited() as typing does.
    connect(m_zoneNameEdit, &QLineEdit::textChanged, this, &ZoneListWindow::zoneNameEdited);

    m_zoneList = new QListWidget(this);
    m_zoneList->setObjectName(u"zoneList"_s);
    m_zoneList->setSelectionMode(QAbstractItemView::SingleSelection);
    // About eight lines of zone names, whatever the font.
    m_zoneList->setFixedHeight(m_zoneList->fontMetrics().lineSpacing() * PageLines +
                               2 * m_zoneList->frameWidth() + 4);
    m_zoneList->installEventFilter(this);
    connect(m_zoneList, &QListWidget::currentRowChanged, this, &ZoneListWindow::rowSelected);
    // A press on the line already selected shows its row afresh as well.
    connect(m_zoneList, &QListWidget::itemPressed, this, &ZoneListWindow::rowSelected);
    connect(m_zoneList, &QListWidget::itemDoubleClicked, this, &ZoneListWindow::focusFirstPickBox);

    m_deleteRowButton = new QPushButton(this);
    m_deleteRowButton->setObjectName(u"deleteRowButton"_s);
    m_deleteRowButton->setCheckable(true);
    // Without this a dialog may treat the button as its default and press it when Enter is struck
    // in another control.
    m_deleteRowButton->setAutoDefault(false);
    m_deleteRowButton->setIcon(deleteCrossIcon());
    m_deleteRowButton->setToolTip(u"Delete Zone"_s);
    m_deleteRowButton->installEventFilter(this);
    // Listening to toggled, not clicked, lets the event filter start a deletion by merely checking
    // the button.
    connect(m_deleteRowButton, &QPushButton::toggled, this, &ZoneListWindow::deleteSelectedRow);

    auto* closeButton = new QPushButton(u"Close"_s, this);
    closeButton->setObjectName(u"closeButton"_s);
    closeButton->setAutoDefault(false);
    // Esc reaches reject(), which closes the window as Close does.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Created empty here; the derived constructor fills it through pickGrid().
    m_pickGrid = new QGridLayout;
    m_zoneNameCaptionRow = new QHBoxLayout;
    m_zoneNameCaptionRow->addWidget(zoneNameLabel);
    m_zoneNameCaptionRow->addStretch(1);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_deleteRowButton);
    bottomRow->addStretch(1);
    bottomRow->addWidget(closeButton);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(m_pickGrid);
    whole->addSpacing(whole->spacing());
    whole->addLayout(m_zoneNameCaptionRow);
    whole->addWidget(m_zoneNameEdit);
    whole->addWidget(m_zoneList);
    whole->addLayout(bottomRow);
    // The window takes the size its contents ask for.
    whole->setSizeConstraint(QLayout::SetFixedSize);
}

int ZoneListWindow::characters(int count) const
{
    return count * fontMetrics().averageCharWidth();
}

void ZoneListWindow::setTabOrderAfter(QWidget* lastPickBox)
{
    setTabOrder(lastPickBox, m_zoneNameEdit);
    setTabOrder(m_zoneNameEdit, m_zoneList);
}

// The pick lists come first, because loading the zone list ends by selecting a line, which writes
// that row's texts into the boxes.
void ZoneListWindow::reloadLists()
{
    loadPickLists();
    loadZoneList();
}

void ZoneListWindow::loadZoneList()
{
    // Clearing the list drops the selection, so the line is remembered first and handed to
    // selectNearestLine() afterwards.
    const int selected = m_zoneList->currentRow();
    m_zoneList->clear();
    QStringList lines;
    for (int row = 0; row <= lastRow(); ++row) {
        lines << zoneNameOf(row);
    }
    m_zoneList->addItems(lines);
    selectNearestLine(selected);
}

void ZoneListWindow::selectNearestLine(int line)
{
    for (;;) {
        const int lines = m_zoneList->count();
        if (line >= lines) {
            line = lines - 1;
        }
        if (line < 0) {
            line = 0;
        }
        if (lines != 0) {
            break;
        }
        if (!addBlankLine()) {
            return;
        }
    }
    m_zoneList->setCurrentRow(line);
}

// The table grows before the list does, so a refused row leaves no line without a row behind it.
bool ZoneListWindow::addBlankLine()
{
    if (!appendBlankRow()) {
        report(tableFullText());
        return false;
    }
    m_zoneList->addItem(QString());
    return true;
}

// Typing the first letter into blank last row 3 appends row 4; at the second letter the last line
// is 4 while 3 is selected, so nothing more is added. An empty selection never equals a line
// number, so it adds nothing either.
void ZoneListWindow::keepTrailingBlankLine()
{
    const int last = m_zoneList->count() - 1;
    if (last >= 0 && selectedRow() == last && !zoneNameOf(last).isEmpty()) {
        addBlankLine();
    }
}

void ZoneListWindow::removeZone(int row)
{
    if (row == 0) {
        beep();
        return;
    }
    if (row < 0 || row > lastRow()) {
        return;
    }
    removeRow(row);
    {
        // The list must not pick a line of its own meanwhile: the selection that follows has to
        // be a change, so that the boxes show the row that moved into place.
        const QSignalBlocker quiet(m_zoneList);
        m_zoneList->setCurrentRow(-1);
        // takeItem() hands the item over to the caller, which must delete it.
        delete m_zoneList->takeItem(row);
    }
    // This has to stand outside the block above: the list's signals are on again here, and
    // currentRowChanged is what fills the boxes.
    selectNearestLine(row);
}

// Filling the boxes fires their change handlers, which write the same texts back into the same
// row. With no selection the boxes keep what they last showed.
void ZoneListWindow::showSelectedRow()
{
    const std::optional<int> row = selectedRow();
    if (!row) {
        return;
    }
    showRowInPickBoxes(*row);
    m_zoneNameEdit->setText(zoneNameOf(*row));
    m_zoneNameEdit->end(false);
    // Row 0 keeps its name: the box is disabled while that row is selected.
    m_zoneNameEdit->setEnabled(*row > 0);
}

void ZoneListWindow::updateDeleteButton()
{
    m_deleteRowButton->setEnabled(selectedRow().has_value());
}

void ZoneListWindow::rowSelected()
{
    showSelectedRow();
    updateDeleteButton();
}

void ZoneListWindow::focusFirstPickBox()
{
    firstPickBox()->setFocus();
}

// Runs for each change of the name box and stores the text in the row before anything else, since
// keepTrailingBlankLine() reads the name back from the table.
void ZoneListWindow::zoneNameEdited()
{
    const std::optional<int> row = selectedRow();
    if (!row) {
        return;
    }
    const QString text = m_zoneNameEdit->text();
    setZoneNameOf(*row, text);
    QListWidgetItem* line = m_zoneList->item(*row);
    if (line != nullptr && line->text() != text) {
        line->setText(text);
    }
    keepTrailingBlankLine();
}

bool ZoneListWindow::handleZoneNameKey(int keyCode, Qt::KeyboardModifiers modifiers)
{
    // With no line selected the keys move as from just above the first.
    const int selected = selectedRow().value_or(-1);
    // The keypad flag is masked out so that Ctrl with the keypad's Home or End counts too.
    // Ctrl+Shift+End does not, and is left to the box.
    const bool ctrlAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    int line = selected;
    bool passOn = false;
    if (isEnter(keyCode) || keyCode == Qt::Key_Down) {
        line = selected + 1;
    } else if (keyCode == Qt::Key_Up) {
        line = selected - 1;
    } else if (keyCode == Qt::Key_PageUp) {
        line = selected - PageLines;
        passOn = true;
    } else if (keyCode == Qt::Key_PageDown) {
        line = selected + PageLines;
        passOn = true;
    } else if (keyCode == Qt::Key_End && ctrlAlone) {
        line = m_zoneList->count() - 1;
    } else if (keyCode == Qt::Key_Home && ctrlAlone) {
        line = 0;
    } else {
        passOn = true;
    }
    const int lines = m_zoneList->count();
    if (line >= lines) {
        line = lines - 1;
    }
    if (line < 0) {
        line = 0;
    }
    m_zoneList->setCurrentRow(line);
    return passOn;
}

void ZoneListWindow::deleteSelectedRow()
{
    if (!m_deleteRowButton->isChecked()) {
        return;
    }
    // Unchecking fires toggled again, and that nested call returns at the test above. The button
    // is thus already up when the row goes, ready for the next press.
    m_deleteRowButton->setChecked(false);
    if (const std::optional<int> row = selectedRow()) {
        removeZone(*row);
    }
    updateDeleteButton();
}

std::optional<int> ZoneListWindow::selectedRow() const
{
    const int row = m_zoneList->currentRow();
    return row >= 0 ? std::optional<int>(row) : std::nullopt;
}

void ZoneListWindow::report(const QString& line) const
{
    // Calling an empty std::function throws, so a window made without a status line stays silent.
    if (m_status) {
        m_status(line);
    }
}

void ZoneListWindow::beep() const
{
    if (m_beep) {
        m_beep();
    } else {
        QApplication::beep();
    }
}

// The box must be editable first: without a line edit there is no completer to take away.
void ZoneListWindow::setUpPickList(QComboBox* box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Completing would put another stored text into the row while the player types.
    box->setCompleter(nullptr);
}

// Clearing and refilling send text changes that would otherwise overwrite the selected row, hence
// the flag. Adding to an empty box selects its first item, so the index is reset to -1, and the
// text goes back last because that reset empties it.
void ZoneListWindow::reloadPickList(QComboBox* box, const QStringList& items)
{
    const QString text = box->currentText();
    m_pickListsChanging = true;
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
    m_pickListsChanging = false;
}

void ZoneListWindow::removePickItem(QComboBox* box, int item)
{
    // The box would show a neighbouring item in its place; the selected row keeps its texts.
    m_pickListsChanging = true;
    const QString text = box->currentText();
    box->removeItem(item);
    box->setEditText(text);
    m_pickListsChanging = false;
}

void ZoneListWindow::showText(QComboBox* box, const QString& text)
{
    box->setEditText(text);
    box->lineEdit()->end(false);
}

// Selecting from code does not send activated, so callers run the click handler themselves. The
// text is written as well because setting an unchanged index would leave typed text standing.
void ZoneListWindow::selectItem(QComboBox* box, int item)
{
    box->setCurrentIndex(item);
    showText(box, box->itemText(item));
}

// Both tests are needed: the index can stay on an item after its text was typed over, and two
// items can hold equal texts.
bool ZoneListWindow::showsOtherItem(const QComboBox* box, int item)
{
    return box->currentIndex() != item || box->currentText() != box->itemText(item);
}

// Returning true swallows the key and false lets the control have it, which is why the answer of
// handleZoneNameKey() is turned round.
bool ZoneListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_zoneNameEdit) {
        const bool passOn = handleZoneNameKey(key->key(), key->modifiers());
        // Enter often brings its character as well, which moves the selection once more.
        if (key->text() == EnterCharacter) {
            handleZoneNameKey(Qt::Key_Return, Qt::NoModifier);
            return true;
        }
        return !passOn;
    }
    if (watched == m_zoneList && isEnter(key->key())) {
        focusFirstPickBox();
        return true;
    }
    if (watched == m_deleteRowButton && key->text() == EnterCharacter) {
        // Checking the button fires toggled, so Enter takes the same path as a click.
        m_deleteRowButton->setChecked(true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ZoneListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. The first load waits until here because the row functions of the derived class
    // cannot be called from this class's constructor.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        centreOnScreen(*this);
        // A desktop may show the window without activating it; it must not come up empty.
        reloadLists();
    }
}

void ZoneListWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The same event type announces both gaining and losing activation; the lists are reloaded on
    // gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        reloadLists();
    }
}

ZoneListWindow::~ZoneListWindow()
{
    // By now the derived part is gone, so its own destructor must have made this call already;
    // repeating it finds nothing left to cut.
    disconnectControls();
}

// Cuts the connections from all descendants to this window, including lambdas that were connected
// with it as their context. Connections between other objects stay.
void ZoneListWindow::disconnectControls()
{
    for (QObject* control : findChildren<QObject*>()) {
        QObject::disconnect(control, nullptr, this, nullptr);
    }
}

} // namespace zonarium
