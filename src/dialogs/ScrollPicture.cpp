#include "dialogs/ScrollPicture.h"

#include "dialogs/PictureButton.h"

#include <QMouseEvent>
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
    : QWidget(parent), m_direction(direction), m_raised(scrollArrowFace(direction, false, false)),
      m_sunkenFace(scrollArrowFace(direction, true, false)),
      m_greyed(scrollArrowFace(direction, false, true))
{
    m_timer.setInterval(RepeatInterval);
    connect(&m_timer, &QTimer::timeout, this, &ScrollPicture::repeatTick);
}

void ScrollPicture::repeatTick()
{
    if (m_state == State::Scrolling) {
        Q_EMIT stepped(stepBy());
    } else if (m_state == State::Paused) {
        m_stepDue = true;
    }
}

QSize ScrollPicture::sizeHint() const
{
    return {FaceWidth, FaceHeight};
}

void ScrollPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& face = !isEnabled() ? m_greyed : (m_sunken ? m_sunkenFace : m_raised);
    painter.drawPixmap(rect(), face);
}

void ScrollPicture::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_lastReleasedButton = 0;
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setSunken(true);
    // The sunken face shows at once, before the first step is even due.
    repaint();
    m_state = State::Scrolling;
    m_stepDue = false;
    m_timer.start();
}

void ScrollPicture::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if ((event->buttons() & Qt::LeftButton) == 0 || m_state == State::Idle) {
        return;
    }
    if (!isInside(event->position())) {
        setSunken(false);
        m_state = State::Paused;
        return;
    }
    setSunken(true);
    m_state = State::Scrolling;
    if (m_stepDue) {
        m_stepDue = false;
        m_timer.start();
        Q_EMIT stepped(stepBy());
    }
}

void ScrollPicture::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (isInside(event->position())) {
        setSunken(false);
    }
    stopHolding();
    m_lastReleasedButton = 1;
}

void ScrollPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click holds like any press.
    if (m_lastReleasedButton == 1) {
        mousePressEvent(event);
    } else {
        event->accept();
    }
}

void ScrollPicture::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        stopHolding();
        setSunken(false);
    }
    QWidget::changeEvent(event);
}

void ScrollPicture::hideEvent(QHideEvent* event)
{
    // A dialog closed while the button is held must not keep stepping.
    stopHolding();
    setSunken(false);
    QWidget::hideEvent(event);
}

bool ScrollPicture::isInside(QPointF position) const
{
    // Edges included, as the picture's own coordinates run from 0 to its width and height.
    return position.x() >= 0 && position.y() >= 0 && position.x() <= width() &&
           position.y() <= height();
}

void ScrollPicture::setSunken(bool sunken)
{
    if (sunken != m_sunken) {
        m_sunken = sunken;
        update();
    }
}

void ScrollPicture::stopHolding()
{
    m_timer.stop();
    m_state = State::Idle;
    m_stepDue = false;
}

} // namespace zonarium
