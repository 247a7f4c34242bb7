#include "dialogs/PictureButton.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace zonarium {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent)
{
    // Tab only: a click leaves the focus where the player was typing, as it always did.
    setFocusPolicy(Qt::TabFocus);
    // Laid out as the plain picture widget it once was, not with a button's fixed height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PictureButton::setFaces(const QPixmap& raised, const QPixmap& pressed, const QPixmap& disabled)
{
    m_raised = raised;
    m_pressed = pressed;
    if (disabled.isNull() && !raised.isNull()) {
        QStyleOption option;
        option.initFrom(this);
        m_disabled = style()->generatedIconPixmap(QIcon::Disabled, raised, &option);
    } else {
        m_disabled = disabled;
    }
    updateGeometry();
    update();
}

PictureButton::Face PictureButton::face() const
{
    if (!isEnabled()) {
        return Face::Disabled;
    }
    return isDown() ? Face::Pressed : Face::Raised;
}

QSize PictureButton::sizeHint() const
{
    return m_raised.isNull() ? QSize(16, 16) : m_raised.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    const QPixmap& picture = pixmapOf(face());
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), picture);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // A button takes Space by itself; Enter clicks too, as it always did, and goes no further
    // (a dialog would take it for its default button).
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        if (!event->isAutoRepeat()) {
            click();
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // A button disabled while held down comes back raised, and stops repeating.
        setDown(false);
    }
    QAbstractButton::changeEvent(event);
}

void PictureButton::hideEvent(QHideEvent* event)
{
    // A window closed while the button is held: it neither stays down nor keeps repeating.
    setDown(false);
    QAbstractButton::hideEvent(event);
}

const QPixmap& PictureButton::pixmapOf(Face face) const
{
    switch (face) {
    case Face::Pressed:
        return m_pressed;
    case Face::Disabled:
        return m_disabled;
    case Face::Raised:
        break;
    }
    return m_raised;
}

void drawRaisedEdge(QPainter& painter, int width, int height)
{
    const int right = width - 1;
    const int bottom = height - 1;
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, right - 1, 0);
    painter.drawLine(0, 0, 0, bottom - 1);
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(1, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(right - 1, 1, right - 1, bottom - 1);
}

} // namespace zonarium
