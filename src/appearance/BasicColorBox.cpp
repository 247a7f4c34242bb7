/*
 * Paints one colour cell whose border and focus mark are plain flags: the setters store them and
 * ask for a repaint, and paintEvent draws border, fill and mark in that order, each inside the one
 * before.
 */
#include "appearance/BasicColorBox.h"

#include <QPainter>

namespace zonarium {

BasicColorBox::BasicColorBox(int index, ColorValue color, QWidget* parent)
    : QWidget(parent), m_index(index), m_color(color)
{
    setObjectName(QStringLiteral("basicColorBox%1").arg(index));
    setFocusPolicy(Qt::StrongFocus);
}

void BasicColorBox::setBorder(bool border)
{
    m_border = border;
    update();
}

void BasicColorBox::setFocusMark(bool mark)
{
    m_mark = mark;
    update();
}

QColor BasicColorBox::markColor() const
{
    const QColor fill = colorFromValue(m_color);
    return {255 - fill.red(), 255 - fill.green(), 255 - fill.blue()};
}

void BasicColorBox::paintEvent(QPaintEvent*)
{
    // Every repaint draws the whole box afresh, so a focused box shows exactly one mark.
    QPainter painter(this);
    QRect inner = rect();
    if (m_border) {
        painter.fillRect(inner, Qt::black);
        inner.adjust(1, 1, -1, -1);
    }
    painter.fillRect(inner, colorFromValue(m_color));
    if (m_mark) {
        painter.setPen(QPen(markColor(), 0));
        // A one pixel pen draws one pixel past the rectangle's width, hence -2: an inner area 21
        // pixels wide gets its lines at 1 and 19.
        painter.drawRect(inner.adjusted(1, 1, -2, -2));
    }
}

} // namespace zonarium
