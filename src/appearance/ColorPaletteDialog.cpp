#include "appearance/ColorPaletteDialog.h"

#include "appearance/BasicColorBox.h"
#include "appearance/FixedDialog.h"
#include "core/TextToNumber.h"
#include "dialogs/DialogButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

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

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    placeLabel(*label, left, top);
    return label;
}

QLabel* makeSwatch(QWidget* parent, const QString& name, const TwipsRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    label->setGeometry(toPixels(place));
    return label;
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

TwipsRect ColorPaletteDialog::basicColorBoxPlace(int index, bool highlighted)
{
    const int size = highlighted ? HighlightedBoxSize : BoxSize;
    return {150 + 390 * (index % GridColumns), 360 + 390 * (index / GridColumns), size, size};
}

TwipsRect ColorPaletteDialog::basicColorFramePlace(int index)
{
    return {120 + 390 * (index % GridColumns), 330 + 390 * (index / GridColumns), 375, 375};
}

ColorPaletteDialog::ColorPaletteDialog(QWidget* parent, Beep beep)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_beep(std::move(beep))
{
    setObjectName(u"ColorPaletteDialog"_s);
    setModal(true);

    m_basicColorLabel = makeLabel(this, u"basicColorLabel"_s, u"Basic Color"_s, 120, 120);
    buildGrid();
    m_customColorLabel = makeLabel(this, u"customColorLabel"_s, u"Custom Color"_s, 5235, 120);
    buildSliders();

    m_selectedColorLabel =
        makeLabel(this, u"selectedColorLabel"_s, u"Selected Color"_s, 4290, 1875);
    m_selectedColorSwatch = makeSwatch(this, u"selectedColorSwatch"_s, {4230, 2085, 1200, 570});
    setFill(*m_selectedColorSwatch, 0);
    m_nearestSolidColorLabel =
        makeLabel(this, u"nearestSolidColorLabel"_s, u"Nearest Solid Color"_s, 5730, 1875);
    m_nearestSolidColorSwatch =
        makeSwatch(this, u"nearestSolidColorSwatch"_s, {5805, 2085, 1200, 570});
    setFill(*m_nearestSolidColorSwatch, 0);

    const OkCancelButtons buttons =
        addOkCancelButtons(*this, toPixels(TwipsRect{8205, 195, 1300, 360}),
                           toPixels(TwipsRect{8205, 660, 1300, 360}));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    // No box holds the focus at first, so no focus mark shows until the grid is entered.
    m_okButton->setFocus();

    setOuterSizeTwips(*this, FormWidth, FormHeight);

    clickMatchingBasicColor(fillOf(*m_selectedColorSwatch));
}

std::optional<ColorValue> ColorPaletteDialog::getColor(QWidget* parent, const QString& title,
                                                       ColorValue initial)
{
    // A new dialog per call, so no highlight survives from an earlier choice.
    ColorPaletteDialog dialog(parent);
    dialog.setWindowTitle(title);
    // One slider after the other, each running its handler: a colour on the way that is a
    // basic colour (pure red after the first) moves the highlight there.
    dialog.m_componentSliders[0]->setValue(static_cast<int>(initial & 0xFFu));
    dialog.m_componentSliders[1]->setValue(static_cast<int>((initial >> 8) & 0xFFu));
    dialog.m_componentSliders[2]->setValue(static_cast<int>((initial >> 16) & 0xFFu));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.sliderColor();
}

void ColorPaletteDialog::buildGrid()
{
    // The frame labels come first so that they lie behind the boxes they surround.
    for (int i = 0; i < BasicColorCount; ++i) {
        auto* frame = new QLabel(this);
        frame->setObjectName(u"basicColorFrame%1"_s.arg(i));
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(1);
        frame->setGeometry(toPixels(basicColorFramePlace(i)));
        frame->installEventFilter(this);
        m_basicColorFrames[static_cast<size_t>(i)] = frame;
    }
    for (int i = 0; i < BasicColorCount; ++i) {
        auto* box = new BasicColorBox(i, BasicColors[static_cast<size_t>(i)], this);
        box->setGeometry(toPixels(basicColorBoxPlace(i, false)));
        box->installEventFilter(this);
        m_basicColorBoxes[static_cast<size_t>(i)] = box;
    }
}

void ColorPaletteDialog::buildSliders()
{
    m_redLabel = makeLabel(this, u"redLabel"_s, u"Red"_s, 3690, 435);
    m_greenLabel = makeLabel(this, u"greenLabel"_s, u"Green"_s, 3555, 915);
    m_blueLabel = makeLabel(this, u"blueLabel"_s, u"Blue"_s, 3675, 1395);
    const QString components[] = {u"red"_s, u"green"_s, u"blue"_s};
    for (int k = 0; k < 3; ++k) {
        const auto slot = static_cast<size_t>(k);
        auto* slider = new QScrollBar(Qt::Horizontal, this);
        slider->setObjectName(components[slot] + u"Slider"_s);
        slider->setRange(0, 255);
        slider->setSingleStep(1);
        slider->setPageStep(10);
        slider->setGeometry(toPixels(TwipsRect{4080, 405 + 480 * k, 2550, 270}));
        // valueChanged also comes while the thumb is dragged, so the previews follow it.
        connect(slider, &QScrollBar::valueChanged, this, [this, k] { sliderMoved(k); });
        m_componentSliders[slot] = slider;

        auto* text = new QLineEdit(u"0"_s, this);
        text->setObjectName(components[slot] + u"Edit"_s);
        text->setGeometry(toPixels(TwipsRect{6720, 390 + 480 * k, 480, 300}));
        text->installEventFilter(this);
        connect(text, &QLineEdit::textChanged, this, [this, k] { componentTyped(k); });
        m_componentEdits[slot] = text;

        auto* pure =
            makeSwatch(this, components[slot] + u"Swatch"_s, {7275, 390 + 480 * k, 480, 300});
        setFill(*pure, 0);
        m_componentSwatches[slot] = pure;
    }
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

void ColorPaletteDialog::setFill(QLabel& label, ColorValue color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, colorFromValue(color));
    label.setPalette(palette);
}

void ColorPaletteDialog::clickBasicColor(int index)
{
    if (m_changingColor || index < 0 || index >= BasicColorCount) {
        return;
    }
    BasicColorBox* previous = m_basicColorBoxes[static_cast<size_t>(m_currentBasicColor)];
    previous->setBorder(false);
    previous->setGeometry(toPixels(basicColorBoxPlace(m_currentBasicColor, false)));
    BasicColorBox* box = m_basicColorBoxes[static_cast<size_t>(index)];
    box->setGeometry(toPixels(basicColorBoxPlace(index, true)));
    box->setBorder(true);
    m_currentBasicColor = index;

    const ColorValue color = box->color();
    setFill(*m_selectedColorSwatch, color);
    m_changingColor = true;
    m_componentSliders[0]->setValue(static_cast<int>(color & 0xFFu));
    m_componentSliders[1]->setValue(static_cast<int>((color >> 8) & 0xFFu));
    m_componentSliders[2]->setValue(static_cast<int>((color >> 16) & 0xFFu));
    m_changingColor = false;
}

void ColorPaletteDialog::clickMatchingBasicColor(ColorValue color)
{
    const auto found = std::find(BasicColors.begin(), BasicColors.end(), color);
    if (found != BasicColors.end()) {
        clickBasicColor(static_cast<int>(found - BasicColors.begin()));
    }
}

void ColorPaletteDialog::sliderMoved(int k)
{
    const auto slot = static_cast<size_t>(k);
    const ColorValue color = sliderColor();
    setFill(*m_selectedColorSwatch, color);
    clickMatchingBasicColor(color);
    setFill(*m_nearestSolidColorSwatch, nearestSolidColor(color));
    const int value = m_componentSliders[slot]->value();
    m_componentEdits[slot]->setText(QString::number(value));
    setFill(*m_componentSwatches[slot], static_cast<ColorValue>(value) << (8 * k));
}

void ColorPaletteDialog::componentTyped(int k)
{
    const auto slot = static_cast<size_t>(k);
    QLineEdit* text = m_componentEdits[slot];
    const double number = textToNumber(text->text());
    if (!(number >= 0 && number <= 255)) {
        beep();
        text->setText(QString::number(m_componentSliders[slot]->value()));
    } else {
        // Digits alone are typed, but a pasted 255.5 still rounds into the slider's range.
        m_componentSliders[slot]->setValue(std::min(toWhole<int>(number).value_or(0), 255));
    }
    text->end(false);
}

void ColorPaletteDialog::beep() const
{
    if (m_beep) {
        m_beep();
    } else {
        QApplication::beep();
    }
}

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
        if (mouse.button() == Qt::LeftButton && box.rect().contains(mouse.position().toPoint())) {
            clickBasicColor(i);
        }
        return false;
    }
    case QEvent::KeyPress: {
        int next = -1;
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
            next = i - GridColumns < 0 ? i + 39 : i - GridColumns;
            break;
        case Qt::Key_Down:
            next = i + GridColumns >= BasicColorCount ? i - 39 : i + GridColumns;
            break;
        default:
            // Enter, Esc and Tab go on to the dialog.
            return false;
        }
        m_basicColorBoxes[static_cast<size_t>(next)]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default:
        return false;
    }
}

bool ColorPaletteDialog::filterFrameEvent(int index, QEvent& event)
{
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
        // The dialog's keys, focus moves and Delete are no typed characters.
        return false;
    default:
        break;
    }
    const QString typed = key.text();
    const bool digitsOnly =
        std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (key.key() != Qt::Key_Backspace && (typed.isEmpty() || digitsOnly)) {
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
        const QRect r = widget->geometry().adjusted(-1, -1, 1, 1);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(Qt::white);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

void ColorPaletteDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setOuterSizeTwips(*this, FormWidth, FormHeight);
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

ColorValue chooseListColor(QWidget* parent, const QString& title, ColorValue current)
{
    return ColorPaletteDialog::getColor(parent, title, current).value_or(current);
}

} // namespace zonarium
