#include "app/AppIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zonarium {

QIcon autoDownloadIcon()
{
    // Two arrows chasing each other round a circle: "again and again".
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 90, 170), 2);
    painter.setPen(pen);
    painter.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 150 * 16);
    painter.drawArc(QRectF(3, 3, 10, 10), 210 * 16, 150 * 16);
    painter.setBrush(QColor(0, 90, 170));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({QPointF(1, 7), QPointF(6, 7), QPointF(3.5, 10.5)}));
    painter.drawPolygon(QPolygonF({QPointF(10, 9), QPointF(15, 9), QPointF(12.5, 5.5)}));
    painter.end();
    QIcon icon(pixmap);
    // Switched on, the arrows carry a green check mark, so "on" does not hang on how a style
    // draws a pressed button.
    QPainter mark(&pixmap);
    mark.setRenderHint(QPainter::Antialiasing);
    mark.setPen(Qt::NoPen);
    mark.setBrush(QColor(0, 150, 0));
    mark.drawEllipse(QRectF(7, 7, 9, 9));
    mark.setPen(QPen(Qt::white, 1.6));
    mark.drawPolyline(QPolygonF({QPointF(9, 11.5), QPointF(11, 13.5), QPointF(14, 9)}));
    mark.end();
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::On);
    return icon;
}

QIcon programIcon()
{
    // A small ship over a starfield ring, in the game's colours.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(10, 20, 60));
    painter.setPen(QPen(QColor(255, 208, 16), 2));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    QPainterPath ship;
    ship.moveTo(16, 6);
    ship.lineTo(24, 25);
    ship.lineTo(16, 20);
    ship.lineTo(8, 25);
    ship.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 208, 16));
    painter.drawPath(ship);
    return QIcon(pixmap);
}

} // namespace zonarium
