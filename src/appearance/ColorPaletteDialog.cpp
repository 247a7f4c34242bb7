/*
 * Runs a modal colour picker in which the three sliders hold the colour and the other controls
 * mirror it. Grid clicks, slider moves, typed numbers and typed hex digits all end in setColor,
 * which rewrites the controls while m_changingColor is set, so that the change signals it causes
 * are not taken for user input. Key, mouse and focus events of the boxes, their frames and the
 * number edits pass through eventFilter first. getColor builds a dialog, gives it role and
 * colours, runs it and reads the sliders after OK.
 */
#include "appearance/ColorPaletteDialog.h"

#include "appearance/BasicColorBox.h"
#include "core/TextToNumber.h"
#include "dialogs/DialogButtons.h"
#include "dialogs/DialogPlacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Packs red into the lowest byte and blue into the third, so rgb(255, 128, 0) is 0x0080FF. Each
// argument must be at most 255, or it spills into the next colour's byte.
constexpr ColorValue rgb(quint32 red, quint32 green, quint32 blue)
{
    return red | (green << 8) | (blue << 16);
}

// Every display this runs on shows more than 256 colours, so the nearest solid colour is the
// colour itself.
ColorValue nearestSolidColor(ColorValue color)
{
    return color;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QLabel* makeSwatch(QWidget* parent, const QString& name, int widthTwips, int heightTwips)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    // setFill colours the Window role of the palette, which a label paints only with this switched
    // on.
    label->setAutoFillBackground(true);
    label->setFixedSize(toPixels(widthTwips), toPixels(heightTwips));
    return label;
}

// A line edit just wide enough for widest, in the dialog's font.
QLineEdit* makeEdit(QWidget* parent, const QString& name, const QString& widest)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(widest) + 2 * frame + 8);
    return edit;
}

QString hexOf(ColorValue color)
{
    return colorFromValue(color).name(QColor::HexRgb);
}

} // namespace

// clang-format off
const std::array<ColorValue, ColorPaletteDialog::BasicColorCount> ColorPaletteDialog::BasicColors = {
    rgb(255, 255, 255), rgb(255, 192, 192), rgb(255, 224, 192), rgb(255, 255, 192),
    rgb(192, 255, 192), rgb(192, 255, 255), rgb(192, 192, 255), rgb(255, 192, 255),
    rgb(224, 224, 224), rgb(255, 128, 128), rgb(255, 192, 128), rgb(255, 255, 128),
    rgb(128, 255, 128), rgb(128, 255, 255), rgb(128, 128, 255), rgb(255, 128, 255),
    rgb(192, 192, 192), rgb(255, 0, 0),     rgb(255, 128, 0),   rgb(255, 255, 0),
    rgb(0, 255, 0),     rgb(0, 255, 255),   rgb(0, 0, 255),     rgb(255, 0, 255),
    rgb(128, 128, 128), rgb(192, 0, 0),     rgb(192, 64, 0),    rgb(192, 192, 0),
    rgb(0, 192, 0),     rgb(0, 192, 192),   rgb(0, 0, 192),     rgb(192, 0, 192),
    rgb(64, 64, 64),    rgb(128, 0, 0),     rgb(128, 64, 0),    rgb(128, 128, 0),
    rgb(0, 128, 0),     rgb(0, 128, 128),   rgb(0, 0, 128),     rgb(128, 0, 128),
    rgb(0, 0, 0),       rgb(64, 0, 0),      rgb(128, 64, 64),   rgb(64, 64, 0),
    rgb(0, 64, 0),      rgb(0, 64, 64),     rgb(0, 0, 64),      rgb(64, 0, 64),
};
// clang-format on

TwipsRect ColorPaletteDialog::basicColorBoxPlace(bool highlighted)
{
    // Both sizes share the top left corner, so a highlighted box grows right and down only: 30 +
    // 315 ends 30 twips short of the 375 twip frame, 30 + 345 ends exactly at its edge.
    const int size = highlighted ? HighlightedBoxSize : BoxSize;
    return {BoxInset, BoxInset, size, size};
}

ColorPaletteDialog::~ColorPaletteDialog()
{
    // The boxes go after this dialog has stopped being one; the one with the focus then loses
    // it and must not call back in.
    for (QLineEdit* edit : m_componentEdits) {
        disconnect(edit, nullptr, this, nullptr);
    }
    // The hex box needs the same cut: its editingFinished, raised when it loses the focus, would
    // run setColor on members that are already gone.
    disconnect(m_hexEdit, nullptr, this, nullptr);
}

ColorPaletteDialog::ColorPaletteDialog(QWidget* parent, Beep beep)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_beep(std::move(beep))
{
    setObjectName(u"ColorPaletteDialog"_s);
    setModal(true);

    m_basicColorLabel = makeLabel(this, u"basicColorLabel"_s, u"Basic Color"_s);
    buildGrid();
    m_customColorLabel = makeLabel(this, u"customColorLabel"_s, u"Custom Color"_s);
    buildSliders();
    buildPreviews();

    const OkCancelButtons buttons = addOkCancelButtons(*this, QRect(), QRect());
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    // No box holds the focus at first, so no focus mark shows until the grid is entered.
    m_okButton->setFocus();

    // Layout comes after the build steps because it places the widgets they create, the two
    // buttons included. setColor comes last, as it writes to nearly all of them; black is basic
    // colour 40, so that box starts out highlighted.
    layOut();
    setColor(0);
}

std::optional<ColorValue> ColorPaletteDialog::getColor(QWidget* parent, ListColorRole role,
                                                       const ListColors& colors)
{
    // A new dialog per call, so no highlight survives from an earlier choice.
    ColorPaletteDialog dialog(parent);
    dialog.setWindowTitle(role == ListColorRole::Fore ? u"Fore Color"_s : u"Back Color"_s);
    // Role and list colours must be in place before setColor, which builds the list preview from
    // both.
    dialog.m_role = role;
    dialog.m_listColors = colors;
    dialog.setColor(role == ListColorRole::Fore ? colors.fore : colors.back);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.sliderColor();
}

void ColorPaletteDialog::buildGrid()
{
    for (int i = 0; i < BasicColorCount; ++i) {
        // Each box lies on its frame label, so a press on the frame's edge reaches its box.
        auto* frame = new QLabel(this);
        frame->setObjectName(u"basicColorFrame%1"_s.arg(i));
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(1);
        frame->setFixedSize(toPixels(FrameSize), toPixels(FrameSize));
        frame->installEventFilter(this);
        m_basicColorFrames[static_cast<size_t>(i)] = frame;

        auto* box = new BasicColorBox(i, BasicColors[static_cast<size_t>(i)], frame);
        // The box is a child of its frame, so this place counts from the frame's corner and stays
        // right wherever the grid layout puts the frame.
        box->setGeometry(toPixels(basicColorBoxPlace(false)));
        box->installEventFilter(this);
        m_basicColorBoxes[static_cast<size_t>(i)] = box;
    }
}

void ColorPaletteDialog::buildSliders()
{
    const QString components[] = {u"red"_s, u"green"_s, u"blue"_s};
    const QString captions[] = {u"Red"_s, u"Green"_s, u"Blue"_s};
    for (int k = 0; k < 3; ++k) {
        const auto slot = static_cast<size_t>(k);
        m_componentLabels[slot] = makeLabel(this, components[slot] + u"Label"_s, captions[slot]);
    }
    for (int k = 0; k < 3; ++k) {
        const auto slot = static_cast<size_t>(k);
        auto* slider = new QScrollBar(Qt::Horizontal, this);
        slider->setObjectName(components[slot] + u"Slider"_s);
        // One colour byte exactly. sliderColor packs these values without masking them, so a wider
        // range would let one component run into the next.
        slider->setRange(0, 255);
        slider->setSingleStep(1);
        slider->setPageStep(10);
        slider->setMinimumWidth(toPixels(2550));
        // valueChanged also comes while the thumb is dragged, so the previews follow it.
        connect(slider, &QScrollBar::valueChanged, this, &ColorPaletteDialog::sliderMoved);
        m_componentSliders[slot] = slider;

        auto* text = makeEdit(this, components[slot] + u"Edit"_s, u"2555"_s);
        // Set before textChanged is connected: componentTyped reads all three sliders, and in the
        // first rounds of this loop some of them do not exist yet.
        text->setText(u"0"_s);
        text->installEventFilter(this);
        connect(text, &QLineEdit::textChanged, this, [this, k] { componentTyped(k); });
        // A box left empty shows its slider's number again.
        connect(text, &QLineEdit::editingFinished, this, [this] { setColor(sliderColor()); });
        m_componentEdits[slot] = text;

        auto* pure = makeSwatch(this, components[slot] + u"Swatch"_s, 480, 300);
        // Each of these swatches shows its own component alone, the other two at zero, so they
        // start out black like the sliders.
        setFill(*pure, 0);
        m_componentSwatches[slot] = pure;
    }

    m_hexLabel = makeLabel(this, u"hexLabel"_s, u"Hex"_s);
    m_hexEdit = makeEdit(this, u"hexEdit"_s, u"#DDDDDDD"_s);
    // Room for # and six digits. The # is optional in the pattern below, and any number of digits
    // up to six is acceptable to it; a line edit with a validator holds back editingFinished on
    // Enter while its text is not acceptable, so a half typed colour can still be put right that
    // way.
    m_hexEdit->setMaxLength(7);
    m_hexEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"#?[0-9A-Fa-f]{0,6}"_s), m_hexEdit));
    connect(m_hexEdit, &QLineEdit::textChanged, this, &ColorPaletteDialog::hexTyped);
    // Leaving the box shows the colour as #rrggbb again, whatever was left half typed.
    connect(m_hexEdit, &QLineEdit::editingFinished, this, [this] { setColor(sliderColor()); });
}

void ColorPaletteDialog::buildPreviews()
{
    m_selectedColorLabel = makeLabel(this, u"selectedColorLabel"_s, u"Selected Color"_s);
    m_selectedColorSwatch = makeSwatch(this, u"selectedColorSwatch"_s, 1200, 570);
    m_nearestSolidColorLabel =
        makeLabel(this, u"nearestSolidColorLabel"_s, u"Nearest Solid Color"_s);
    m_nearestSolidColorSwatch = makeSwatch(this, u"nearestSolidColorSwatch"_s, 1200, 570);
    m_previewLabel = makeLabel(this, u"previewLabel"_s, u"Preview"_s);
    m_previewSample = makeLabel(this, u"previewSample"_s, u"Zone list text"_s);
    m_previewSample->setFrameShape(QFrame::Box);
    m_previewSample->setLineWidth(1);
    m_previewSample->setAutoFillBackground(true);
    m_previewSample->setAlignment(Qt::AlignCenter);
    m_previewSample->setMargin(fontMetrics().averageCharWidth());
    m_previewSample->setMinimumHeight(toPixels(570));
}

void ColorPaletteDialog::layOut()
{
    auto* grid = new QGridLayout;
    // The pitch counts from one frame's left edge to the next, so what is left between two frames
    // is 390 - 375 = 15 twips.
    grid->setSpacing(toPixels(FramePitch - FrameSize));
    // Index order runs along the rows: box 17 lands in row 2, column 1. The arrow keys in
    // filterBoxEvent count on this same order.
    for (int i = 0; i < BasicColorCount; ++i) {
        grid->addWidget(m_basicColorFrames[static_cast<size_t>(i)], i / GridColumns,
                        i % GridColumns);
    }
    auto* basic = new QVBoxLayout;
    basic->addWidget(m_basicColorLabel);
    basic->addLayout(grid);
    basic->addStretch();

    auto* components = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        const auto slot = static_cast<size_t>(k);
        components->addWidget(m_componentLabels[slot], k, 0, Qt::AlignRight);
        components->addWidget(m_componentSliders[slot], k, 1);
        components->addWidget(m_componentEdits[slot], k, 2);
        components->addWidget(m_componentSwatches[slot], k, 3);
    }
    components->addWidget(m_hexLabel, 3, 0, Qt::AlignRight);
    components->addWidget(m_hexEdit, 3, 1, Qt::AlignLeft);
    // Spare width goes to the sliders; labels, number boxes and swatches keep their own.
    components->setColumnStretch(1, 1);

    auto* previews = new QGridLayout;
    previews->addWidget(m_selectedColorLabel, 0, 0, Qt::AlignHCenter);
    previews->addWidget(m_selectedColorSwatch, 1, 0, Qt::AlignHCenter);
    previews->addWidget(m_nearestSolidColorLabel, 0, 1, Qt::AlignHCenter);
    previews->addWidget(m_nearestSolidColorSwatch, 1, 1, Qt::AlignHCenter);
    previews->addWidget(m_previewLabel, 0, 2, Qt::AlignHCenter);
    previews->addWidget(m_previewSample, 1, 2);

    auto* custom = new QVBoxLayout;
    custom->addWidget(m_customColorLabel);
    custom->addLayout(components);
    custom->addLayout(previews);
    custom->addStretch();

    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(m_okButton);
    buttonColumn->addWidget(m_cancelButton);
    buttonColumn->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(basic);
    layout->addSpacing(fontMetrics().averageCharWidth() * 2);
    layout->addLayout(custom, 1);
    layout->addSpacing(fontMetrics().averageCharWidth() * 2);
    layout->addLayout(buttonColumn);
    // The dialog takes its size from its contents and the user cannot change it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ColorValue ColorPaletteDialog::sliderColor() const
{
    return rgb(static_cast<quint32>(m_componentSliders[0]->value()),
               static_cast<quint32>(m_componentSliders[1]->value()),
               static_cast<quint32>(m_componentSliders[2]->value()));
}

ColorValue ColorPaletteDialog::fillOf(const QLabel& label)
{
    return valueFromColor(label.palette().color(QPalette::Window));
}

// Works on a copy of the label's palette, so its other colours stay as they are; handing the copy
// back is what makes the label repaint.
void ColorPaletteDialog::setFill(QLabel& label, ColorValue color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, colorFromValue(color));
    label.setPalette(palette);
}

void ColorPaletteDialog::setColor(ColorValue color, const QLineEdit* typedIn)
{
    // Drops the top byte, which the sliders cannot show and which would keep a basic colour from
    // being found by the exact comparison below.
    color &= 0xFFFFFFu;
    // Must be set before the first setValue, which emits valueChanged at once. Otherwise
    // sliderMoved would read the new red with the old green and blue and show that mixture.
    m_changingColor = true;
    for (int k = 0; k < 3; ++k) {
        const auto slot = static_cast<size_t>(k);
        // Takes the components from the lowest byte up: 0x0080FF gives red 255, green 128 and blue
        // 0.
        const int value = static_cast<int>((color >> (8 * k)) & 0xFFu);
        m_componentSliders[slot]->setValue(value);
        QLineEdit* text = m_componentEdits[slot];
        // An emptied box stays empty while it is typed in; any other text reads as the number.
        const QString number = QString::number(value);
        // Text that already matches is left alone, which also keeps the cursor where the user has
        // it. A typed 07 that was read as 7 is rewritten as 7.
        if (text->text() != number && !(text == typedIn && text->text().isEmpty())) {
            text->setText(number);
        }
        setFill(*m_componentSwatches[slot], static_cast<ColorValue>(value) << (8 * k));
    }
    // While the user types here the text stays as typed, without # or in capitals; editingFinished
    // later calls setColor with no typedIn and so rewrites it.
    if (m_hexEdit != typedIn) {
        m_hexEdit->setText(hexOf(color));
    }
    setFill(*m_selectedColorSwatch, color);
    setFill(*m_nearestSolidColorSwatch, nearestSolidColor(color));
    // The match must be exact: one step away on any slider and no box is highlighted.
    const auto basic = std::find(BasicColors.begin(), BasicColors.end(), color);
    highlightBasicColor(basic == BasicColors.end() ? -1
                                                   : static_cast<int>(basic - BasicColors.begin()));

    // Only the colour of the dialog's role is replaced, and only in this copy. The other role
    // keeps the list's present colour, so the sample shows the pair as it would look after OK.
    ListColors shown = m_listColors;
    (m_role == ListColorRole::Fore ? shown.fore : shown.back) = color;
    QPalette palette = m_previewSample->palette();
    palette.setColor(QPalette::Window, colorFromValue(shown.back));
    palette.setColor(QPalette::WindowText, colorFromValue(shown.fore));
    m_previewSample->setPalette(palette);
    // Cleared only after the last write to a control that emits a change signal.
    m_changingColor = false;
}

void ColorPaletteDialog::highlightBasicColor(int index)
{
    // setColor comes here on every change, also for each step of a dragged slider; an unchanged
    // highlight costs no moving or repainting.
    if (index == m_currentBasicColor) {
        return;
    }
    // The old box shrinks back before the new one grows, so at most one box is large and bordered.
    // Either step is left out when its index is -1.
    if (m_currentBasicColor >= 0) {
        BasicColorBox* previous = m_basicColorBoxes[static_cast<size_t>(m_currentBasicColor)];
        previous->setBorder(false);
        previous->setGeometry(toPixels(basicColorBoxPlace(false)));
    }
    if (index >= 0) {
        BasicColorBox* box = m_basicColorBoxes[static_cast<size_t>(index)];
        box->setGeometry(toPixels(basicColorBoxPlace(true)));
        box->setBorder(true);
    }
    m_currentBasicColor = index;
}

void ColorPaletteDialog::clickBasicColor(int index)
{
    if (index >= 0 && index < BasicColorCount) {
        setColor(BasicColors[static_cast<size_t>(index)]);
    }
}

void ColorPaletteDialog::sliderMoved()
{
    if (!m_changingColor) {
        setColor(sliderColor());
    }
}

void ColorPaletteDialog::componentTyped(int k)
{
    if (m_changingColor) {
        return;
    }
    const auto slot = static_cast<size_t>(k);
    QLineEdit* text = m_componentEdits[slot];
    const double number = textToNumber(text->text());
    // Written as a negation so that a NaN, for which both comparisons are false, is refused too.
    if (!(number >= 0 && number <= 255)) {
        beep();
        // This setText raises textChanged and enters this method again with the slider's number.
        // That one is in range, so the inner call only sets the colour already shown and the
        // recursion ends there.
        text->setText(QString::number(m_componentSliders[slot]->value()));
        return;
    }
    // Digits alone are typed, but a pasted 254.6 still rounds into the slider's range.
    const auto value = static_cast<ColorValue>(std::min(toWhole<int>(number).value_or(0), 255));
    // Clears the byte being typed and keeps the other two. With 0x0080FF shown and 64 typed for
    // green (k = 1), 0x0000FF is left and 0x004000 is put in, which makes 0x0040FF.
    const ColorValue others = sliderColor() & ~(0xFFu << (8 * k));
    setColor(others | (value << (8 * k)), text);
}

void ColorPaletteDialog::hexTyped()
{
    if (m_changingColor) {
        return;
    }
    QString digits = m_hexEdit->text();
    if (digits.startsWith(u'#')) {
        digits.remove(0, 1);
    }
    // Half a colour is still being typed; the colour changes once all six digits are there.
    if (digits.size() != 6) {
        return;
    }
    bool ok = false;
    // The digits read as red, green, blue from the top byte down, the reverse of ColorValue.
    // FF8000 becomes 0xFF8000 here and has to go through QColor to end as 0x0080FF; used directly
    // it would swap red and blue.
    const QRgb typed = digits.toUInt(&ok, 16);
    if (ok) {
        setColor(valueFromColor(QColor(typed)), m_hexEdit);
    }
}

void ColorPaletteDialog::beep() const
{
    if (m_beep) {
        m_beep();
    } else {
        QApplication::beep();
    }
}

// Returning true swallows an event, false lets the watched widget handle it as usual. Boxes are
// known by their class, but frames are ordinary labels and can only be found by comparing
// pointers. For the number boxes only key presses matter; whatever else arrives goes to QDialog.
bool ColorPaletteDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* box = qobject_cast<BasicColorBox*>(watched)) {
        return filterBoxEvent(*box, *event);
    }
    for (int i = 0; i < BasicColorCount; ++i) {
        if (watched == m_basicColorFrames[static_cast<size_t>(i)]) {
            return filterFrameEvent(i, *event);
        }
    }
    if (event->type() == QEvent::KeyPress &&
        std::find(m_componentEdits.begin(), m_componentEdits.end(), watched) != m_componentEdits.end()) {
        return filterComponentKey(*event);
    }
    return QDialog::eventFilter(watched, event);
}

bool ColorPaletteDialog::filterBoxEvent(BasicColorBox& box, QEvent& event)
{
    const int i = box.index();
    switch (event.type()) {
    case QEvent::FocusIn:
        // The mark follows the focus events alone, so it moves rightly whether the focus came by
        // Tab, mouse or arrow key.
        box.setFocusMark(true);
        return false;
    case QEvent::FocusOut:
        // Another window coming to the front leaves the box its focus within the dialog.
        if (static_cast<QFocusEvent&>(event).reason() == Qt::ActiveWindowFocusReason) {
            return false;
        }
        box.setFocusMark(false);
        return false;
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<QMouseEvent&>(event);
        // A press that was dragged off the box before the button came up chooses nothing. The
        // position is relative to the box, as is rect().
        if (mouse.button() == Qt::LeftButton && box.rect().contains(mouse.position().toPoint())) {
            clickBasicColor(i);
        }
        return false;
    }
    case QEvent::KeyPress: {
        int next = -1;
        // Space chooses the box's colour; the arrows only move the focus and leave the colour
        // alone. Left and Right run through the whole grid in index order and wrap between 0 and
        // 47.
        switch (static_cast<QKeyEvent&>(event).key()) {
        case Qt::Key_Space:
            clickBasicColor(i);
            return true;
        case Qt::Key_Left:
            next = i == 0 ? BasicColorCount - 1 : i - 1;
            break;
        case Qt::Key_Right:
            next = i == BasicColorCount - 1 ? 0 : i + 1;
            break;
        case Qt::Key_Up:
            // From the top row the step is 39 forward, one short of the five rows to the bottom:
            // box 3 goes to 42, a column further left. Boxes 0 to 7 give 39 to 46, so the index
            // stays in the array.
            next = i - GridColumns < 0 ? i + 39 : i - GridColumns;
            break;
        case Qt::Key_Down:
            // The counterpart of Up: box 42 goes back to 3, and boxes 40 to 47 give 1 to 8.
            next = i + GridColumns >= BasicColorCount ? i - 39 : i + GridColumns;
            break;
        default:
            // Enter, Esc and Tab go on to the dialog.
            return false;
        }
        // next is a valid index here, since each key that sets none has already returned. The
        // focus change sends FocusOut to this box and FocusIn to the other, and both come back
        // through this filter to move the mark.
        m_basicColorBoxes[static_cast<size_t>(next)]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default:
        return false;
    }
}

bool ColorPaletteDialog::filterFrameEvent(int index, QEvent& event)
{
    // Any button gives the box the focus, but only a left release still inside the frame chooses
    // its colour, the same rule as for the box itself.
    if (event.type() == QEvent::MouseButtonPress) {
        m_basicColorBoxes[static_cast<size_t>(index)]->setFocus(Qt::MouseFocusReason);
    } else if (event.type() == QEvent::MouseButtonRelease) {
        const auto& mouse = static_cast<QMouseEvent&>(event);
        if (mouse.button() == Qt::LeftButton &&
            m_basicColorFrames[static_cast<size_t>(index)]->rect().contains(
                mouse.position().toPoint())) {
            clickBasicColor(index);
        }
    }
    return false;
}

bool ColorPaletteDialog::filterComponentKey(QEvent& event)
{
    const auto& key = static_cast<QKeyEvent&>(event);
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // The dialog's keys, focus moves and deleting keys are no typed characters.
        return false;
    default:
        break;
    }
    const QString typed = key.text();
    const bool digitsOnly =
        std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Keys without text, such as arrows and Shift, pass. A letter or a minus sign is swallowed
    // with a beep before the box sees it. Text pasted from the context menu makes no key press, so
    // componentTyped has to check the number again.
    if (typed.isEmpty() || digitsOnly) {
        return false;
    }
    beep();
    return true;
}

void ColorPaletteDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Sunken frames: grey along the top and left, white along the bottom and right.
    QPainter painter(this);
    const QWidget* framed[] = {m_componentSliders[0], m_componentSliders[1], m_componentSliders[2], m_okButton, m_cancelButton};
    for (const QWidget* widget : framed) {
        // One pixel outside the widget on each side. The lines are drawn on the dialog itself, and
        // a child widget would paint over anything inside its own area.
        const QRect r = widget->geometry().adjusted(-1, -1, 1, 1);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // White comes second, so the bottom left and top right corners, which both colours cross,
        // end up white.
        painter.setPen(Qt::white);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

void ColorPaletteDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; the dialog then stays where the user moved it.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

// The caller cannot tell a cancel from an OK on the unchanged colour, as both give back the colour
// the list already has.
ColorValue chooseListColor(QWidget* parent, ListColorRole role, const ListColors& colors)
{
    return ColorPaletteDialog::getColor(parent, role, colors)
        .value_or(role == ListColorRole::Fore ? colors.fore : colors.back);
}

} // namespace zonarium
