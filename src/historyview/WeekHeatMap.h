#pragma once

#include "history/BusiestHours.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace zonarium {

// A zone's mean player count by weekday (rows, Monday first) and hour of the day (columns),
// each cell coloured from the zone list's back colour (nobody) to a clear busy colour (the
// busiest cell). A weekday hour nothing is known of is hatched, unlike one where nobody played.
// Hovering shows the cell's weekday, hour and mean.
class WeekHeatMap final : public QWidget
{
    Q_OBJECT

public:
    explicit WeekHeatMap(QWidget* parent = nullptr);

    void setWeek(const WeekHours& week);
    // The colour of an empty cell: the zone list's back colour, so the map reads like the list.
    void setBackColor(const QColor& color);
    // The colour of the busiest cell.
    static QColor busyColor();

    // A known cell's colour; nothing for a cell nothing is known of (drawn hatched).
    std::optional<QColor> cellColor(int dayFromMonday, int hour) const;
    // Where a cell is drawn, in the widget.
    QRect cellRect(int dayFromMonday, int hour) const;
    // "Sat 20:00 - avg 41" for the cell at position; empty outside the cells.
    QString readoutAt(QPoint position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The cell (WeekHours::cell) at position, if any.
    std::optional<int> cellAt(QPoint position) const;
    // The cells' area, right of the weekday names and below the hours.
    QRectF cellArea() const;
    int labelWidth() const;

    WeekHours m_week;
    double m_peak = 0;
    QColor m_back;
    std::optional<int> m_hover;
};

} // namespace zonarium
