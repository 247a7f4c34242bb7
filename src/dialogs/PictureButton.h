#pragma once

#include <QPixmap>
#include <QWidget>

class QPainter;

namespace zonarium {

// A button drawn as a picture: a raised face, a pressed face while the left button holds it
// down over it, and a greyed face while disabled. It clicks only when the left button is let
// go over it, so a press can still be taken back by moving away first. Tab reaches it like any
// button (a dotted frame shows the focus), and Space or Enter click it.
class PictureButton final : public QWidget
{
    Q_OBJECT

public:
    enum class Face
    {
        Raised,
        Pressed,
        Disabled
    };

    explicit PictureButton(QWidget* parent = nullptr);

    // A null disabled face is made from the raised one by the style's own greying.
    void setFaces(const QPixmap& raised, const QPixmap& pressed,
                  const QPixmap& disabled = QPixmap());
    // The face on show now.
    Face face() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const QPixmap& pixmapOf(Face face) const;
    void showPressed(bool pressed);

    QPixmap m_raised;
    QPixmap m_pressed;
    QPixmap m_disabled;
    bool m_showingPressed = false;
};

// The raised edge of a drawn 3-D button face: white along the top and left, black and grey
// along the bottom and right.
void drawRaisedEdge(QPainter& painter, int width, int height);

} // namespace zonarium
