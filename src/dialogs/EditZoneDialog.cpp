/*
 * Builds and runs the modal zone editor, whose boxes hold one zone at a time. getZone fills them,
 * runs the dialog and reads them back, while the update button writes straight to the table. Typed
 * numbers, keys and arrows in the index box all end in validateIndex followed by showZoneAtIndex:
 * the first turns the text into a valid number, the second loads that zone. m_shownPosition ties
 * the boxes to a table row, so it changes only together with their contents; m_loadedComment does
 * the same for the description's exact text.
 */
#include "dialogs/EditZoneDialog.h"

#include "dialogs/DialogPlacement.h"

#include "core/TextToNumber.h"
#include "core/ZoneTable.h"
#include "dialogs/EditZone.h"
#include "dialogs/ScrollPicture.h"
#include "platform/MessageBoxes.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Entering a box selects its text; after a click the press would place the caret and undo
// the selection, so then it is made once the press is through.
void selectAllOnEntry(QLineEdit* box, const QFocusEvent* event)
{
    // The zero timer fires after the current mouse press is handled. Having the box as its context
    // drops the call if the box is destroyed first.
    if (event->reason() == Qt::MouseFocusReason) {
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else {
        box->selectAll();
    }
}

} // namespace

EditZoneDialog::EditZoneDialog(ZoneTable& zones, MessageBoxes& messageBoxes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_zones(zones), m_messageBoxes(messageBoxes)
{
    setObjectName(u"EditZoneDialog"_s);
    setWindowTitle(u"Edit Zone"_s);
    setModal(true);

    const auto label = [this](const QString& name, const QString& text) {
        auto* control = new QLabel(text, this);
        control->setObjectName(name);
        return control;
    };
    const auto lineBox = [this](const QString& name) {
        auto* control = new QLineEdit(this);
        control->setObjectName(name);
        return control;
    };
    const auto button = [this](const QString& name, const QString& text) {
        auto* control = new QPushButton(text, this);
        control->setObjectName(name);
        return control;
    };

    // Created in the order the Tab key visits them.
    m_zoneNameLabel = label(u"zoneNameLabel"_s, u"Zone Name:"_s);
    m_zoneNameEdit = lineBox(u"zoneNameEdit"_s);
    m_descriptionEdit = new QPlainTextEdit(this);
    m_descriptionEdit->setObjectName(u"descriptionEdit"_s);
    // Otherwise Tab would type a tab character here and the keyboard could not leave the box that
    // way.
    m_descriptionEdit->setTabChangesFocus(true);
    m_addressLabel = label(u"addressLabel"_s, u"IP Address:"_s);
    m_addressEdit = lineBox(u"addressEdit"_s);
    m_portLabel = label(u"portLabel"_s, u"Port:"_s);
    m_portEdit = new QSpinBox(this);
    m_portEdit->setObjectName(u"portEdit"_s);
    // This range is what lets the port be cast to quint16 without losing bits.
    m_portEdit->setRange(0, 65535);
    m_okButton = button(u"okButton"_s, u"OK"_s);
    m_okButton->setToolTip(u"Set values and close dialog"_s);
    m_okButton->setDefault(true);
    m_cancelButton = button(u"cancelButton"_s, u"Cancel"_s);
    m_previousZoneButton = new ScrollPicture(ArrowDirection::Up, this);
    m_previousZoneButton->setObjectName(u"previousZoneButton"_s);
    m_indexLabel = label(u"indexLabel"_s, u"&Zone:"_s);
    m_indexEdit = lineBox(u"indexEdit"_s);
    m_indexLabel->setBuddy(m_indexEdit);
    m_nextZoneButton = new ScrollPicture(ArrowDirection::Down, this);
    m_nextZoneButton->setObjectName(u"nextZoneButton"_s);
    m_updateButton = button(u"updateButton"_s, u"Update"_s);
    // Must follow the creation of the controls, since it places every one of them.
    layOut();

    // These three boxes need keys or focus changes handled differently from their defaults;
    // eventFilter tells them apart by pointer.
    m_zoneNameEdit->installEventFilter(this);
    m_descriptionEdit->installEventFilter(this);
    m_indexEdit->installEventFilter(this);

    connect(m_okButton, &QPushButton::clicked, this, &EditZoneDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_updateButton, &QPushButton::clicked, this, &EditZoneDialog::storeShownZone);
    connect(m_previousZoneButton, &ScrollPicture::stepped, this, &EditZoneDialog::stepIndex);
    connect(m_nextZoneButton, &ScrollPicture::stepped, this, &EditZoneDialog::stepIndex);

    m_zoneNameEdit->setFocus();
}

void EditZoneDialog::layOut()
{
    // Boxes sized by characters, so they grow with the font as their labels do.
    const int digit = fontMetrics().horizontalAdvance(u'0');
    m_zoneNameEdit->setMinimumWidth(24 * digit);
    m_addressEdit->setMinimumWidth(15 * digit);
    // Takes the larger of two widths: with a hint of 22 pixels in height and digits 8 wide, 44
    // against 56 gives 56.
    m_indexEdit->setFixedWidth(std::max(m_indexEdit->sizeHint().height() * 2, 7 * digit));

    auto* fields = new QGridLayout;
    fields->addWidget(m_zoneNameLabel, 0, 0);
    fields->addWidget(m_zoneNameEdit, 0, 1, 1, 3);
    fields->addWidget(m_descriptionEdit, 1, 0, 1, 4);
    fields->addWidget(m_addressLabel, 2, 0);
    fields->addWidget(m_addressEdit, 2, 1);
    fields->addWidget(m_portLabel, 2, 2);
    fields->addWidget(m_portEdit, 2, 3);
    // The description's row and the second column take the spare room; the other rows keep their
    // own height.
    fields->setRowStretch(1, 1);
    fields->setColumnStretch(1, 1);

    // The arrows, the index box and its caption form one narrow column under the buttons.
    auto* stepping = new QVBoxLayout;
    stepping->setSpacing(2);
    stepping->addWidget(m_indexLabel, 0, Qt::AlignHCenter);
    stepping->addWidget(m_previousZoneButton, 0, Qt::AlignHCenter);
    stepping->addWidget(m_indexEdit, 0, Qt::AlignHCenter);
    stepping->addWidget(m_nextZoneButton, 0, Qt::AlignHCenter);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    buttons->addLayout(stepping);
    buttons->addStretch(1);
    buttons->addWidget(m_updateButton);

    auto* whole = new QHBoxLayout(this);
    whole->addLayout(fields, 1);
    whole->addLayout(buttons);
    // The window takes the size its contents ask for; it is not resized by hand.
    whole->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<EditedZone> EditZoneDialog::getZone(const EditedZone& initial)
{
    // Filled before exec, which blocks until the dialog closes; the add mode also has to be known
    // before the controls are shown.
    setValues(initial);
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The position whose zone the boxes hold, which is what the index box shows once left.
    return EditedZone{m_zoneNameEdit->text(), commentText(), m_addressEdit->text(),
                      static_cast<quint16>(m_portEdit->value()),
                      m_addMode ? initial.position : m_shownPosition};
}

void EditZoneDialog::setValues(const EditedZone& values)
{
    m_zoneNameEdit->setText(values.name);
    // Kept beside the box because setPlainText clears the document's modified flag, and
    // commentText then returns this copy until the player edits.
    m_loadedComment = values.comment;
    m_descriptionEdit->setPlainText(values.comment);
    m_addressEdit->setText(values.address);
    m_portEdit->setValue(values.port);
    // Position 4 shows as 5. In the add mode -1 gives 0, in a box that is hidden.
    m_indexEdit->setText(QString::number(values.position + 1));
    m_shownPosition = values.position;

    m_addMode = values.position < 0;
    setWindowTitle(m_addMode ? u"Add Custom Zone"_s : u"Edit Zone"_s);
    for (QWidget* stepping :
         {static_cast<QWidget*>(m_previousZoneButton), static_cast<QWidget*>(m_indexLabel),
          static_cast<QWidget*>(m_indexEdit),
          static_cast<QWidget*>(m_nextZoneButton), static_cast<QWidget*>(m_updateButton)}) {
        // Adding has no other zones to step to: the controls for it are not shown at all.
        stepping->setEnabled(!m_addMode);
        stepping->setVisible(!m_addMode);
    }
}

QString EditZoneDialog::commentText() const
{
    // The box keeps line breaks its own way: an untouched description goes back as it came.
    return m_descriptionEdit->document()->isModified() ? m_descriptionEdit->toPlainText()
                                                    : m_loadedComment;
}

void EditZoneDialog::confirm()
{
    // Used only as a gate here: a refused port leaves the dialog open with its boxes intact, and
    // getZone reads the value itself after acceptance.
    if (readPort()) {
        accept();
    }
}

// Writes the boxes into the row they were loaded from, not the number currently typed in the index
// box. In the add mode, or when that row is no longer in the table, nothing happens.
void EditZoneDialog::storeShownZone()
{
    if (m_addMode || m_shownPosition < 0 || m_shownPosition >= m_zones.count()) {
        return;
    }
    // Read before the record is touched, so a refused port leaves the table unchanged.
    const std::optional<quint16> port = readPort();
    if (!port) {
        return;
    }
    const int row = m_shownPosition;
    // Starting from the stored record keeps the fields this dialog does not show.
    ZoneRecord zone = m_zones.at(row);
    setEditedTexts(zone, m_zoneNameEdit->text(), commentText(), m_addressEdit->text());
    zone.port = *port;
    m_zones.setRecord(row, zone);
    // The cleaned text becomes the untouched description, and clearing the flag makes commentText
    // return it until the next edit. A later OK then hands back what was stored, not the box's raw
    // text.
    m_loadedComment = zone.description;
    m_descriptionEdit->document()->setModified(false);
    Q_EMIT zoneStored(m_shownPosition);
}

// Replaces whatever the index box holds with a whole number from 1 to the count. With 20 zones, 25
// becomes 20, -3 becomes 1, 2.5 becomes 2 and 3.5 becomes 4. The boxes are not loaded here, so
// callers follow with showZoneAtIndex.
void EditZoneDialog::validateIndex()
{
    // The box counts zones from 1, as the player does; the list's positions count from 0.
    const int count = m_zones.count();
    const double value = textToNumber(m_indexEdit->text());
    // A fraction goes to the nearest zone, a half to the even one, like every typed number.
    int number = 1;
    // Compared as a double first, so a number too large for an int is capped without being
    // converted. A value failing both comparisons, NaN included, leaves 1.
    if (value > count) {
        number = count;
    } else if (value > 1) {
        number = toWhole<int>(value).value_or(1);
    }
    // With an empty list the upper bound would be 0, below the lower one, which std::clamp does
    // not allow; the box then shows 1 and no signal is sent.
    number = std::clamp(number, 1, std::max(count, 1));
    m_indexEdit->setText(QString::number(number));
    m_indexEdit->selectAll();
    if (count > 0) {
        // Sent before the boxes are reloaded, so during this signal they and m_shownPosition still
        // belong to the previous zone. It is sent even if the number did not change.
        Q_EMIT zoneShown(number - 1);
    }
}

void EditZoneDialog::showZoneAtIndex()
{
    // A text of 7 gives position 6. Without a whole number, or outside the table, the boxes and
    // m_shownPosition stay as they are, which covers the empty list.
    std::optional<int> position = toWhole<int>(textToNumber(m_indexEdit->text()));
    if (position) {
        --*position;
    }
    if (!position || *position < 0 || *position >= m_zones.count()) {
        return;
    }
    const ZoneRecord& zone = m_zones.at(*position);
    m_zoneNameEdit->setText(zone.name);
    m_loadedComment = zone.description;
    m_descriptionEdit->setPlainText(zone.description);
    m_addressEdit->setText(zone.address);
    m_portEdit->setValue(zone.port);
    // From here on Update and OK refer to this zone.
    m_shownPosition = *position;
}

// Returning true swallows the event, so the box never sees it; events not handled here go on to
// the base class and then to the box.
bool EditZoneDialog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_indexEdit) {
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The key handler's answer decides whether the line edit also gets the key.
            return handleIndexKey(key->key(), key->modifiers());
        }
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            const Qt::FocusReason reason = focus->reason();
            // Another window coming to the front is no leaving of the box.
            if (type == QEvent::FocusIn && reason != Qt::ActiveWindowFocusReason) {
                indexFocused();
                selectAllOnEntry(m_indexEdit, focus);
            } else if (type == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason &&
                       reason != Qt::PopupFocusReason) {
                indexLeft();
            }
        }
    } else if (watched == m_zoneNameEdit && type == QEvent::FocusIn) {
        selectAllOnEntry(m_zoneNameEdit, static_cast<QFocusEvent*>(event));
    } else if (watched == m_descriptionEdit && type == QEvent::KeyPress) {
        // Enter presses the default button here too; Ctrl+Enter starts a new line.
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries the keypad modifier, so that one is masked out. Calling the
        // dialog's own keyPressEvent clicks the default button, and true keeps the line break out
        // of the description.
        if (isEnter(key->key()) && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            keyPressEvent(key);
            return true;
        }
        if (isEnter(key->key()) && key->modifiers() == Qt::ControlModifier) {
            m_descriptionEdit->insertPlainText(u"\n"_s);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditZoneDialog::showEvent(QShowEvent* event)
{
    // The base class positions the dialog itself, so centring has to come after it. A spontaneous
    // show comes from the window system, as when a minimised window is restored, and leaves the
    // dialog where the player put it.
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

// Moves relative to the number typed in the box, even if it was not entered yet: typing 12 and
// pressing Up goes to 11. Results out of range are left to validateIndex, so Page Up at 5 asks for
// -5 and lands on 1. True means the key is used up.
bool EditZoneDialog::handleIndexKey(int key, Qt::KeyboardModifiers modifiers)
{
    const double value = textToNumber(m_indexEdit->text());
    const bool ctrlAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Using up Enter keeps it from reaching the dialog, where it could press a button.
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
        if (ctrlAlone) {
            setIndexValue(1);
            return true;
        }
        // Without Ctrl, Home and End keep their usual task of moving the caret within the box.
        return false;
    case Qt::Key_End:
        if (ctrlAlone) {
            setIndexValue(m_zones.count());
            return true;
        }
        return false;
    default:
        return false;
    }
}

void EditZoneDialog::indexFocused()
{
    // Enter in the index box shows the zone typed rather than closing the dialog.
    m_okButton->setDefault(false);
}

// Runs when the focus moves on, so a number typed without Enter still takes effect. The order
// matters: the text must be a valid number before the zone is loaded from it. The load happens
// even for an unchanged number, replacing unsaved edits in the other boxes.
void EditZoneDialog::indexLeft()
{
    m_okButton->setDefault(true);
    validateIndex();
    showZoneAtIndex();
}

void EditZoneDialog::stepIndex(int delta)
{
    // The add mode has no zone to step to, and loading one would overwrite what the player is
    // typing.
    if (!m_addMode) {
        setIndexValue(textToNumber(m_indexEdit->text()) + delta);
    }
}

// The one route for keys and arrows: the value goes through the box's text, so it is clamped and
// rounded exactly like a typed number. Stepping up from 1 writes 0, which becomes 1 and loads
// position 0.
void EditZoneDialog::setIndexValue(double value)
{
    // Seventeen significant digits carry any double through text unchanged, and the g format still
    // writes a whole 5 as plain 5.
    m_indexEdit->setText(QString::number(value, 'g', 17));
    validateIndex();
    showZoneAtIndex();
}

std::optional<quint16> EditZoneDialog::readPort()
{
    // The box takes no digit past its range, but it can be left empty.
    if (m_portEdit->hasAcceptableInput()) {
        return static_cast<quint16>(m_portEdit->value());
    }
    m_messageBoxes.show(this, {u"The port must be a number from 0 to 65535."_s, MsgButtons::Ok,
                               MsgIcon::Warning, 0});
    // Puts the player back in the port box with its content selected, so the next digit typed
    // replaces it.
    m_portEdit->setFocus(Qt::OtherFocusReason);
    m_portEdit->selectAll();
    return std::nullopt;
}

} // namespace zonarium
