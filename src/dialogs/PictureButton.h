#pragma once

#include <QAbstractButton>
#include <QPixmap>

class QPainter;

namespace zonarium {

// A button drawn as a picture: a raised face, a pressed face while it is held down (the left
// button over it, or Space), and a greyed face while disabled. Being a real button, it clicks
// only when the left button is let go over it, so a press can still be taken back by moving
// away first; Tab reaches it (a dotted frame shows the focus), Space or Enter click it, and it
// can repeat while held.
class PictureButton : public QAbstractButton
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const QPixmap& pixmapOf(Face face) const;

    QPixmap m_raised;
    QPixmap m_pressed;
    QPixmap m_disabled;
};

// The raised edge of a drawn 3-D button face: white along the top and left, black and grey
// along the bottom and right.
void drawRaisedEdge(QPainter& painter, int width, int height);

} // namespace zonarium
