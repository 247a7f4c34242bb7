#pragma once

#include "dialogs/PictureButton.h"

#include <QElapsedTimer>
#include <QPixmap>

namespace zonarium {

enum class ArrowDirection
{
    Up,
    Down
};

// A 49 x 14 grey 3-D face with a black arrow: raised, sunken or greyed.
QPixmap scrollArrowFace(ArrowDirection direction, bool sunken, bool greyed);

// An arrow button that steps while the left button holds it down, on the button's own auto
// repeat: the first step comes one repeat interval after the press, the next ones every
// interval, and a click too short for the first step steps nothing. Dragging the pointer off
// the arrow pauses the stepping and shows the raised face; coming back resumes it, at once
// when a step fell due meanwhile.
class ScrollPicture final : public PictureButton
{
    Q_OBJECT

public:
    explicit ScrollPicture(ArrowDirection direction, QWidget* parent = nullptr);

Q_SIGNALS:
    // A step of stepBy() positions is due.
    void stepped(int delta);

protected:
    // Edges included, as the arrow's own coordinates run from 0 to its width and height.
    bool hitButton(const QPoint& position) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int stepBy() const { return m_direction == ArrowDirection::Up ? -1 : 1; }
    void step();

    ArrowDirection m_direction;
    // Since the press or the last step, so that coming back knows whether a step fell due.
    QElapsedTimer m_sinceStep;
    bool m_steppedSincePress = false;
};

} // namespace zonarium
