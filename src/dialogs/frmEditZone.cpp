/*
 * Edits one zone's name, description, address and port, either for a new custom zone or while
 * moving through the rows of a ZoneTable. setValues fills the boxes and picks the mode: a negative
 * position means adding, with the index controls disabled. The arrows and the index box's keys go
 * through setIndexValue, which corrects the number in ValidatetxtIndex and then loads that row in
 * UpdateDataControls. m_shownPosition remembers the row in the boxes, counted from 0 while table
 * rows count from 1. Update writes that row at once, whereas OK only checks the port, sets Tag and
 * hides the dialog.
 */
#include "dialogs/frmEditZone.h"

#include "dialogs/DialogPlacement.h"

#include "core/TextToNumber.h"
#include "core/ZoneTable.h"
#include "dialogs/EditZone.h"
#include "dialogs/ScrollPicture.h"
#include "platform/MessageBoxes.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// place stores each control's box in twips under this property name and layoutOf reads it back, as
// the widget's own geometry holds pixels only.
constexpr const char* TwipsProperty = "twips";

// Rounds to a whole number and then forces it into the port range, so 70000 gives 65535 and -1
// gives 0. Clamping before the cast keeps the value within what an int can hold.
QString PortText(double port)
{
    const double whole = std::clamp(std::nearbyint(port), 0.0, 65535.0);
    return QString::number(static_cast<int>(whole));
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are tested.
bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Entering a box selects its text; after a click the press would place the caret and undo
// the selection, so then it is made once the press is through.
void SelectAllOnEntry(QLineEdit* box, const QFocusEvent* event)
{
    if (event->reason() == Qt::MouseFocusReason) {
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else {
        box->selectAll();
    }
}

} // namespace

frmEditZone::frmEditZone(ZoneTable& zones, MessageBoxes& messageBoxes, ZoneEditorView& view,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_zones(zones), m_messageBoxes(messageBoxes), m_view(view)
{
    setObjectName(u"frmEditZone"_s);
    setWindowTitle(u"Edit Zone"_s);
    setModal(true);

    // These three helpers make a control owned by the dialog, name it and hand its box in twips to
    // place.
    const auto label = [this](const QString& name, const QString& text, const TwipsRect& box) {
        auto* control = new QLabel(text, this);
        control->setObjectName(name);
        place(control, box);
        return control;
    };
    const auto lineBox = [this](const QString& name, const TwipsRect& box) {
        auto* control = new QLineEdit(this);
        control->setObjectName(name);
        place(control, box);
        return control;
    };
    const auto button = [this](const QString& name, const QString& text, const TwipsRect& box) {
        auto* control = new QPushButton(text, this);
        control->setObjectName(name);
        place(control, box);
        return control;
    };

    // Created in the order the Tab key visits them.
    Label4 = label(u"Label4"_s, u"Zone Name:"_s, {120, 105, 840, 195});
    txtZoneName = lineBox(u"txtZoneName"_s, {960, 60, 3030, 285});
    txtZoneComment = new QPlainTextEdit(this);
    txtZoneComment->setObjectName(u"txtZoneComment"_s);
    // Without this, Tab would insert a tab character and the keyboard could not move on to the
    // address box.
    txtZoneComment->setTabChangesFocus(true);
    place(txtZoneComment, {120, 390, 3870, 1515});
    Label6 = label(u"Label6"_s, u"IP Address:"_s, {120, 1950, 840, 195});
    txtZoneIP = lineBox(u"txtZoneIP"_s, {960, 1905, 1680, 285});
    Label7 = label(u"Label7"_s, u"Port:"_s, {2760, 1950, 390, 195});
    txtZonePort = lineBox(u"txtZonePort"_s, {3180, 1905, 810, 285});
    cmdOK = button(u"cmdOK"_s, u"OK"_s, {4080, 60, 960, 360});
    cmdOK->setToolTip(u"Set values and close dialog"_s);
    cmdOK->setDefault(true);
    cmdCancel = button(u"cmdCancel"_s, u"Cancel"_s, {4080, 480, 960, 360});
    imgVScrollUp = new ScrollPicture(ArrowDirection::Up, this);
    imgVScrollUp->setObjectName(u"imgVScrollUp"_s);
    place(imgVScrollUp, {4200, 960, 735, 210});
    txtIndex = lineBox(u"txtIndex"_s, {4245, 1185, 645, 285});
    imgVScrollDown = new ScrollPicture(ArrowDirection::Down, this);
    imgVScrollDown->setObjectName(u"imgVScrollDown"_s);
    place(imgVScrollDown, {4200, 1485, 735, 210});
    cmdUpdate = button(u"cmdUpdate"_s, u"Update"_s, {4080, 1830, 960, 360});

    // The dialog sees these boxes' events first, in eventFilter: focus for the name, Enter for the
    // description, and both keys and focus for the index.
    txtZoneName->installEventFilter(this);
    txtZoneComment->installEventFilter(this);
    txtIndex->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmEditZone::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditZone::cmdCancel_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmEditZone::cmdUpdate_Click);
    connect(imgVScrollUp, &ScrollPicture::stepped, this, &frmEditZone::stepIndex);
    connect(imgVScrollDown, &ScrollPicture::stepped, this, &frmEditZone::stepIndex);

    txtZoneName->setFocus();
    applyOuterSize();
}

// setPlainText leaves the document marked as unmodified, so until the user edits the description
// commentText returns the copy kept in m_loadedComment.
void frmEditZone::setValues(const QString& name, const QString& comment, const QString& address,
                            double port, int position)
{
    txtZoneName->setText(name);
    m_loadedComment = comment;
    txtZoneComment->setPlainText(comment);
    txtZoneIP->setText(address);
    txtZonePort->setText(PortText(port));
    txtIndex->setText(QString::number(position));
    m_shownPosition = position;

    m_addMode = position < 0;
    setWindowTitle(m_addMode ? u"Add Custom Zone"_s : u"Edit Zone"_s);
    for (QWidget* stepping :
         {static_cast<QWidget*>(imgVScrollUp), static_cast<QWidget*>(txtIndex),
          static_cast<QWidget*>(imgVScrollDown), static_cast<QWidget*>(cmdUpdate)}) {
        stepping->setEnabled(!m_addMode);
    }
}

QString frmEditZone::commentText() const
{
    // The box keeps line breaks its own way: an untouched description goes back as it came.
    return txtZoneComment->document()->isModified() ? txtZoneComment->toPlainText()
                                                    : m_loadedComment;
}

// A port that readPort refuses keeps the dialog open. Hiding ends a modal run without an accepted
// result, so Tag is what marks OK.
void frmEditZone::cmdOK_Click()
{
    quint16 port = 0;
    if (!readPort(port)) {
        return;
    }
    Tag = u"1"_s;
    hide();
}

// Tag is left alone, and rows already written by cmdUpdate_Click stay written.
void frmEditZone::cmdCancel_Click()
{
    close();
}

// Works on m_shownPosition rather than on the index box, whose text may be a number typed but not
// yet loaded. The port is read before the table is touched, so a refused port changes nothing.
void frmEditZone::cmdUpdate_Click()
{
    if (m_addMode || m_shownPosition < 0 || m_shownPosition >= m_zones.ZoneCount()) {
        return;
    }
    quint16 port = 0;
    if (!readPort(port)) {
        return;
    }
    const int row = m_shownPosition + 1;
    // Editing starts from a copy of the stored record, so fields this dialog has no box for keep
    // their values.
    ZoneRecord zone = m_zones.row(row);
    setEditedTexts(zone, txtZoneName->text(), commentText(), txtZoneIP->text());
    zone.Port = port;
    m_zones.setRecord(row, zone);
    // The stored description becomes the new untouched text and the modified flag is cleared, so a
    // second Update without further typing sends the same description again.
    m_loadedComment = zone.Description;
    txtZoneComment->document()->setModified(false);
    m_view.zoneUpdated(m_shownPosition);
}

// Replaces the typed index with a position inside the table. With five zones the last position is
// 4: 7 becomes 4, -3 becomes 0 and 2.5 becomes 2.
void frmEditZone::ValidatetxtIndex()
{
    const int last = m_zones.ZoneCount() - 1;
    const double value = TextToNumber(txtIndex->text());
    // A fraction goes to the nearest zone, a half to the even one, like every typed number.
    int position = 0;
    // Comparing as a double before converting means a huge number ends at the last zone instead of
    // failing to fit an int.
    if (value > last) {
        position = last;
    } else if (value > 0) {
        position = ToWhole<int>(value).value_or(0);
    }
    // In an empty table last is -1, and the upper bound of at least 0 keeps the clamp valid; the
    // box then shows 0 and the view is not told.
    position = std::clamp(position, 0, std::max(last, 0));
    txtIndex->setText(QString::number(position));
    txtIndex->selectAll();
    if (last >= 0) {
        m_view.zoneShown(position);
    }
}

// Loads the row named by the index box and replaces whatever the other boxes held, including edits
// not yet stored by Update. In an empty table the index 0 fails the range check and the boxes stay
// as they are.
void frmEditZone::UpdateDataControls()
{
    const std::optional<int> position = ToWhole<int>(TextToNumber(txtIndex->text()));
    if (!position || *position < 0 || *position >= m_zones.ZoneCount()) {
        return;
    }
    const ZoneRecord& zone = m_zones.row(*position + 1);
    txtZoneName->setText(zone.Name);
    m_loadedComment = zone.Description;
    txtZoneComment->setPlainText(zone.Description);
    txtZoneIP->setText(zone.Address);
    txtZonePort->setText(QString::number(zone.Port));
    // Set only after the boxes are filled, so that Update writes to the row they came from.
    m_shownPosition = *position;
}

// A control that never went through place has no such property and yields a default-constructed
// TwipsRect.
TwipsRect frmEditZone::layoutOf(const QWidget* control)
{
    return control->property(TwipsProperty).value<TwipsRect>();
}

bool frmEditZone::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == txtIndex) {
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // True swallows the key; false lets the line edit handle it as usual.
            return txtIndex_KeyDown(key->key(), key->modifiers());
        }
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            const Qt::FocusReason reason = focus->reason();
            // Another window coming to the front is no leaving of the box.
            if (type == QEvent::FocusIn && reason != Qt::ActiveWindowFocusReason) {
                txtIndex_GotFocus();
                SelectAllOnEntry(txtIndex, focus);
            } else if (type == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason &&
                       reason != Qt::PopupFocusReason) {
                // Opening the box's context menu takes the focus with the popup reason and is also
                // no leaving; otherwise the menu would reload the zone.
                txtIndex_LostFocus();
            }
        }
    } else if (watched == txtZoneName && type == QEvent::FocusIn) {
        SelectAllOnEntry(txtZoneName, static_cast<QFocusEvent*>(event));
    } else if (watched == txtZoneComment && type == QEvent::KeyPress) {
        // Enter presses the default button here too; Ctrl+Enter starts a new line.
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that flag is masked out before testing for
        // a plain Enter.
        if (IsEnter(key->key()) && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            keyPressEvent(key);
            return true;
        }
        if (IsEnter(key->key()) && key->modifiers() == Qt::ControlModifier) {
            txtZoneComment->insertPlainText(u"\n"_s);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditZone::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The constructor ran before the window had a frame, so the size is worked out again now that
    // one may be known.
    applyOuterSize();
    if (!event->spontaneous()) {
        CentreOnScreen(*this);
    }
}

// Handles the keys that move between zones and returns true when the box must not see the key as
// well. Steps start from the number in the box and may overshoot, since setIndexValue brings them
// back: with 5 shown and 12 zones, Page Down asks for 15 and lands on 11.
bool frmEditZone::txtIndex_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const double value = TextToNumber(txtIndex->text());
    const bool ctrlAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setIndexValue(value);
        return true;
    case Qt::Key_Up:
        setIndexValue(value - 1);
        return true;
    case Qt::Key_Down:
        setIndexValue(value + 1);
        return true;
    case Qt::Key_PageUp:
        setIndexValue(value - 10);
        return false;
    case Qt::Key_PageDown:
        setIndexValue(value + 10);
        return false;
    case Qt::Key_Home:
        // Home and End without Ctrl are left to the line edit, where they move the caret.
        if (ctrlAlone) {
            setIndexValue(0);
            return true;
        }
        return false;
    case Qt::Key_End:
        if (ctrlAlone) {
            setIndexValue(m_zones.ZoneCount() - 1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void frmEditZone::txtIndex_GotFocus()
{
    // Enter in the index box shows the zone typed rather than closing the dialog.
    cmdOK->setDefault(false);
}

// ValidatetxtIndex comes first because UpdateDataControls reads the corrected text back from the
// box and ignores a position outside the table.
void frmEditZone::txtIndex_LostFocus()
{
    cmdOK->setDefault(true);
    ValidatetxtIndex();
    UpdateDataControls();
}

// Counts from the number in the box, not from the zone shown: with 7 typed while zone 3 is shown,
// a delta of 1 leads to 8.
void frmEditZone::stepIndex(int delta)
{
    if (!m_addMode) {
        setIndexValue(TextToNumber(txtIndex->text()) + delta);
    }
}

void frmEditZone::setIndexValue(double value)
{
    // Seventeen significant digits let a double survive the trip through text; the default six
    // would turn 1234567 into 1.23457e+06.
    txtIndex->setText(QString::number(value, 'g', 17));
    ValidatetxtIndex();
    UpdateDataControls();
}

// Fills port and returns true only when the text converts to a quint16. Otherwise port is
// untouched, the user is told, and the text is selected for retyping.
bool frmEditZone::readPort(quint16& port)
{
    const std::optional<quint16> value = ToWhole<quint16>(TextToNumber(txtZonePort->text()));
    if (value) {
        port = *value;
        return true;
    }
    m_messageBoxes.show(this, {u"The port must be a number from 0 to 65535."_s, MsgButtons::Ok,
                               MsgIcon::Warning, 0});
    txtZonePort->setFocus(Qt::OtherFocusReason);
    txtZonePort->selectAll();
    return false;
}

void frmEditZone::place(QWidget* control, const TwipsRect& box)
{
    control->setProperty(TwipsProperty, QVariant::fromValue(box));
    control->setGeometry(ToPixels(box));
}

void frmEditZone::applyOuterSize()
{
    // The size is the outer one; the frame, once the window system reports it, comes off.
    const QSize frame = frameGeometry().size() - geometry().size();
    // Until the frame is known the difference is 0, so the inner area gets the full form size;
    // later it shrinks by the frame's width and height.
    setFixedSize(ToPixels(FormWidth) - frame.width(), ToPixels(FormHeight) - frame.height());
}

} // namespace zonarium
