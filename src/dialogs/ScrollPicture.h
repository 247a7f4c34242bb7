#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace zonarium {

enum class ArrowDirection
{
    Up,
    Down
};

// A 49 x 14 grey 3-D face with a black arrow: raised, sunken or greyed.
QPixmap scrollArrowFace(ArrowDirection direction, bool sunken, bool greyed);

// An arrow picture that steps while the left button holds it down: the first step comes one
// repeat interval after the press, the next ones every interval. Dragging the pointer off the
// picture pauses the stepping and shows the raised face; coming back resumes it, at once when
// a step fell due meanwhile.
class ScrollPicture final : public QWidget
{
    Q_OBJECT

public:
    enum class State
    {
        Idle,
        Scrolling,
        Paused
    };

    ScrollPicture(ArrowDirection direction, QWidget* parent = nullptr);

    State state() const { return m_state; }
    bool showsSunken() const { return m_sunken; }
    // The mouse button of the last release that ended a hold (1 for the left one), 0 after a
    // press.
    int lastReleasedButton() const { return m_lastReleasedButton; }

    void setRepeatInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    // One interval of the repeat timer has passed. The timer calls it; tests may call it
    // instead, with an interval long enough to keep the timer out of the way.
    void repeatTick();

    QSize sizeHint() const override;

Q_SIGNALS:
    // A step of stepBy() positions is due.
    void stepped(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int stepBy() const { return m_direction == ArrowDirection::Up ? -1 : 1; }
    bool isInside(QPointF position) const;
    void setSunken(bool sunken);
    void stopHolding();

    ArrowDirection m_direction;
    QPixmap m_raised;
    QPixmap m_sunkenFace;
    QPixmap m_greyed;
    QTimer m_timer;
    State m_state = State::Idle;
    bool m_sunken = false;
    // An interval ended while the pointer was off the picture: step on its return.
    bool m_stepDue = false;
    int m_lastReleasedButton = 0;
};

} // namespace zonarium
