/*
 * Paints the small pictures of the zone list windows in code, so no image files are needed. The
 * plus and minus buttons are built from one routine that draws the face and its edge, then the
 * sign in black or etched grey, and setSignFaces hands the three variants to a button. The cross,
 * key and chat bubbles are drawn smoothed on a transparent ground.
 */
#include "zonelists/ZoneListPictures.h"

#include "dialogs/PictureButton.h"

#include <QPainter>
#include <QPainterPath>

namespace zonarium {

namespace {

constexpr int FaceWidth = 17;
constexpr int FaceHeight = 15;

const QColor Face(192, 192, 192);
const QColor Shadow(128, 128, 128);
const QColor DarkShadow(0, 0, 0);

void drawSign(QPainter& painter, ButtonSign sign, int dx, int dy, const QColor& colour)
{
    // 8 pixels across and 2 thick, centred on the face.
    painter.fillRect(4 + dx, 6 + dy, 8, 2, colour);
    if (sign == ButtonSign::Plus) {
        painter.fillRect(7 + dx, 3 + dy, 2, 8, colour);
    }
}

} // namespace

QPixmap signButtonFace(ButtonSign sign, bool pressed, bool greyed)
{
    QPixmap picture(FaceWidth, FaceHeight);
    picture.fill(Face);
    QPainter painter(&picture);
    // drawLine paints its end point too, so the last column is 16 and the last row 14.
    const int right = FaceWidth - 1;
    const int bottom = FaceHeight - 1;
    if (pressed) {
        painter.setPen(DarkShadow);
        painter.drawLine(0, 0, right, 0);
        painter.drawLine(0, 0, 0, bottom);
        painter.setPen(Shadow);
        painter.drawLine(1, 1, right - 1, 1);
        painter.drawLine(1, 1, 1, bottom - 1);
        // White comes last and so takes the corners at the top right and bottom left, which the
        // dark lines had reached.
        painter.setPen(Qt::white);
        painter.drawLine(0, bottom, right, bottom);
        painter.drawLine(right, 0, right, bottom);
    } else {
        drawRaisedEdge(painter, FaceWidth, FaceHeight);
    }
    if (greyed) {
        // Etched: a white sign under a grey one, as disabled pictures are drawn.
        drawSign(painter, sign, 1, 1, Qt::white);
        // Painted after the white copy, which then shows only where it sticks out by one pixel
        // below and to the right.
        drawSign(painter, sign, 0, 0, Shadow);
    } else {
        // A pushed face shows its sign one pixel down and right.
        const int shift = pressed ? 1 : 0;
        drawSign(painter, sign, shift, shift, Qt::black);
    }
    return picture;
}

void setSignFaces(PictureButton& button, ButtonSign sign)
{
    // The order is up, pressed, disabled; swapping two arguments would still compile.
    button.setFaces(signButtonFace(sign, false, false), signButtonFace(sign, true, false),
                    signButtonFace(sign, false, true));
}

QIcon deleteCrossIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return QIcon(picture);
}

QPixmap keyPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold(218, 165, 32);
    const QColor edge(120, 80, 0);
    painter.setPen(QPen(edge, 1.5));
    painter.setBrush(gold);
    // The bow: a ring with a hole.
    QPainterPath bow;
    bow.addEllipse(QPointF(9, 10), 7.5, 7.5);
    // Lies inside the first ellipse; the path's default odd-even fill leaves the area within both
    // unpainted, which makes the hole.
    bow.addEllipse(QPointF(8, 9), 2.5, 2.5);
    painter.drawPath(bow);
    // The shank runs down to the right, with two teeth on its lower side.
    painter.translate(14, 15);
    // The y axis points down, so 45 degrees turns the x axis towards the lower right. The shank's
    // end at x = 20 lands near (28, 29), still inside the 32 pixel picture.
    painter.rotate(45);
    painter.drawRect(QRectF(0, -2, 20, 4));
    painter.drawRect(QRectF(12, 2, 3, 5));
    painter.drawRect(QRectF(17, 2, 3, 4));
    return picture;
}

QPixmap channelPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto bubble = [&painter](const QRectF& body, const QPointF& tail, const QColor& fill) {
        QPainterPath path;
        path.addRoundedRect(body, 4, 4);
        QPolygonF point;
        // The tail's root sits 5 in from the side the tip is nearer to. For the first bubble the
        // tip's 4 is left of the centre 11.5, giving 1.5 + 5 = 6.5; for the second, 27 is right of
        // 20.5, giving 30.5 - 5 = 25.5.
        const qreal base = tail.x() < body.center().x() ? body.left() + 5 : body.right() - 5;
        point << QPointF(base - 3, body.bottom() - 1) << tail
              << QPointF(base + 3, body.bottom() - 1);
        path.addPolygon(point);
        path.setFillRule(Qt::WindingFill);
        painter.setPen(QPen(Qt::black, 1.2));
        painter.setBrush(fill);
        painter.drawPath(path.simplified());
    };
    bubble(QRectF(1.5, 2.5, 20, 13), QPointF(4, 20), QColor(255, 255, 160));
    // Drawn second so that it covers the corner of the yellow one where the two overlap.
    bubble(QRectF(10.5, 13.5, 20, 12), QPointF(27, 30), QColor(160, 200, 255));
    // Three dots of chat text in the front bubble.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < 3; ++i) {
        // The dots stand at x = 15.5, 20.5 and 25.5, centred on the middle of the front bubble's
        // body at (20.5, 19.5); moving that bubble means moving them too.
        painter.drawEllipse(QPointF(15.5 + i * 5, 19.5), 1.3, 1.3);
    }
    return picture;
}

} // namespace zonarium
