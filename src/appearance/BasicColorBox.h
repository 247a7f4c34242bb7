#pragma once

#include "core/ColorValue.h"

#include <QWidget>

namespace zonarium {

// One box of the basic colour grid: filled with its colour, a single border while it is the
// highlighted one, and while it has the keyboard focus a mark one pixel in from its inner edge.
class BasicColorBox final : public QWidget
{
    Q_OBJECT

public:
    BasicColorBox(int index, ColorValue color, QWidget* parent);

    int index() const { return m_index; }
    ColorValue color() const { return m_color; }

    bool hasBorder() const { return m_border; }
    void setBorder(bool border);
    bool showsFocusMark() const { return m_mark; }
    void setFocusMark(bool mark);
    // The colour the mark is drawn in: each pixel inverted, as on a solid box.
    QColor markColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    ColorValue m_color;
    bool m_border = false;
    bool m_mark = false;
};

} // namespace zonarium
