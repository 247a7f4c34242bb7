#include "dialogs/ScrollPicture.h"

#include "dialogs/PictureButton.h"

#include <QPainter>

namespace zonarium {

namespace {

constexpr int FaceWidth = 49;
constexpr int FaceHeight = 14;
constexpr int RepeatInterval = 100; // milliseconds

const QColor Face(192, 192, 192);
const QColor Shadow(128, 128, 128);
const QColor DarkShadow(0, 0, 0);

void drawArrow(QPainter& painter, ArrowDirection direction, int dx, int dy, const QColor& colour)
{
    // A triangle 7 pixels wide and 4 high, centred on the face.
    const int left = (FaceWidth - 7) / 2 + dx;
    const int top = (FaceHeight - 4) / 2 + dy;
    for (int line = 0; line < 4; ++line) {
        const int y = direction == ArrowDirection::Up ? top + line : top + 3 - line;
        painter.fillRect(left + 3 - line, y, 2 * line + 1, 1, colour);
    }
}

} // namespace

QPixmap scrollArrowFace(ArrowDirection direction, bool sunken, bool greyed)
{
    QPixmap picture(FaceWidth, FaceHeight);
    picture.fill(Face);
    QPainter painter(&picture);
    const int right = FaceWidth - 1;
    const int bottom = FaceHeight - 1;
    if (sunken) {
        painter.setPen(Shadow);
        painter.drawRect(0, 0, right, bottom);
    } else {
        drawRaisedEdge(painter, FaceWidth, FaceHeight);
    }
    if (greyed) {
        drawArrow(painter, direction, 1, 1, Qt::white);
        drawArrow(painter, direction, 0, 0, Shadow);
    } else {
        const int shift = sunken ? 1 : 0;
        drawArrow(painter, direction, shift, shift, Qt::black);
    }
    return picture;
}

ScrollPicture::ScrollPicture(ArrowDirection direction, QWidget* parent)
    : PictureButton(parent), m_direction(direction)
{
    setFaces(scrollArrowFace(direction, false, false), scrollArrowFace(direction, true, false),
             scrollArrowFace(direction, false, true));
    // The index box beside the arrows takes the keys; the arrows are for the mouse.
    setFocusPolicy(Qt::NoFocus);
    setAutoRepeat(true);
    setAutoRepeatDelay(RepeatInterval);
    setAutoRepeatInterval(RepeatInterval);
    // Each repeat clicks while the button is still down; the click of letting go comes after
    // it is up, and is no step.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isDown()) {
            step();
        }
    });
}

bool ScrollPicture::hitButton(const QPoint& position) const
{
    return position.x() >= 0 && position.y() >= 0 && position.x() <= width() &&
           position.y() <= height();
}

void ScrollPicture::mousePressEvent(QMouseEvent* event)
{
    PictureButton::mousePressEvent(event);
    if (isDown()) {
        m_sinceStep.start();
        m_steppedSincePress = false;
    }
}

void ScrollPicture::mouseMoveEvent(QMouseEvent* event)
{
    const bool wasDown = isDown();
    PictureButton::mouseMoveEvent(event);
    // Back on the arrow: the repeat starts over from here, so a step that fell due while the
    // pointer was away comes now.
    const int due = m_steppedSincePress ? autoRepeatInterval() : autoRepeatDelay();
    if (!wasDown && isDown() && m_sinceStep.isValid() && m_sinceStep.elapsed() >= due) {
        step();
    }
}

void ScrollPicture::step()
{
    m_sinceStep.start();
    m_steppedSincePress = true;
    Q_EMIT stepped(stepBy());
}

} // namespace zonarium
