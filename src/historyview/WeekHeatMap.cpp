/*
 * Paints a grid of weekdays by hours and answers the mouse from the same geometry: cellArea() sets
 * room aside for the labels, cellRect() divides the rest for painting, and cellAt() turns a
 * position back into a cell index. setWeek() stores the means together with their peak, against
 * which cellColor() scales each cell, so colours compare hours within one week and not between
 * zones. The hovered cell is kept in m_hover, and paintEvent() outlines it after everything else.
 */
#include "historyview/WeekHeatMap.h"

#include "historyview/HistoryTexts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zonarium {

WeekHeatMap::WeekHeatMap(QWidget* parent)
    : QWidget(parent), m_back(palette().color(QPalette::Base))
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void WeekHeatMap::setWeek(const WeekHours& week)
{
    m_week = week;
    m_peak = 0;
    for (int i = 0; i < WeekHours::Days * WeekHours::Hours; ++i) {
        // Hours never seen do not count towards the peak. If none was seen, or every mean is 0,
        // the peak stays 0 and cellColor() must not divide by it.
        if (week.hoursSeen[i] > 0) {
            m_peak = std::max(m_peak, week.mean[i]);
        }
    }
    update();
}

void WeekHeatMap::setBackColor(const QColor& color)
{
    m_back = color;
    update();
}

QColor WeekHeatMap::busyColor()
{
    return QColor(0xd8, 0x43, 0x15);
}

std::optional<QColor> WeekHeatMap::cellColor(int dayFromMonday, int hour) const
{
    const int cell = WeekHours::cell(dayFromMonday, hour);
    if (m_week.hoursSeen[cell] == 0) {
        return std::nullopt;
    }
    // With a peak of 40, a mean of 10 gives a share of 0.25: a back colour with red 255 moves a
    // quarter of the way to 216, which rounds to 245.
    const double share = m_peak > 0 ? m_week.mean[cell] / m_peak : 0;
    const QColor busy = busyColor();
    const auto mix = [share](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * share));
    };
    return QColor(mix(m_back.red(), busy.red()), mix(m_back.green(), busy.green()),
                  mix(m_back.blue(), busy.blue()));
}

int WeekHeatMap::labelWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int day = 0; day < WeekHours::Days; ++day) {
        widest = std::max(widest, metrics.horizontalAdvance(weekdayName(day)));
    }
    return widest + metrics.averageCharWidth();
}

QRectF WeekHeatMap::cellArea() const
{
    return QRectF(rect()).adjusted(labelWidth(), fontMetrics().lineSpacing() + 2, -1, -1);
}

QRect WeekHeatMap::cellRect(int dayFromMonday, int hour) const
{
    const QRectF area = cellArea();
    const double width = area.width() / WeekHours::Hours;
    const double height = area.height() / WeekHours::Days;
    // Whole pixels, one apart, so the gaps between cells draw the grid.
    const QPoint topLeft(static_cast<int>(std::lround(area.left() + hour * width)),
                         static_cast<int>(std::lround(area.top() + dayFromMonday * height)));
    // The same formula as the next cell's topLeft, so rounding errors do not add up and neighbours
    // stay aligned at any widget size.
    const QPoint next(static_cast<int>(std::lround(area.left() + (hour + 1) * width)),
                      static_cast<int>(std::lround(area.top() + (dayFromMonday + 1) * height)));
    // QRect's two corners are both inside it, hence 2 and not 1: with columns starting at 40 and
    // 50, the first fills 40 to 48 and leaves 49 as the grid line.
    return QRect(topLeft, next - QPoint(2, 2));
}

std::optional<int> WeekHeatMap::cellAt(QPoint position) const
{
    const QRectF area = cellArea();
    if (!area.contains(position)) {
        return std::nullopt;
    }
    // QRectF::contains() accepts the right and bottom edges too, where the division yields Hours
    // or Days itself; the clamp puts those in the last column or row.
    const int hour = std::clamp(static_cast<int>((position.x() - area.left()) * WeekHours::Hours / area.width()), 0,
                                WeekHours::Hours - 1);
    const int day = std::clamp(static_cast<int>((position.y() - area.top()) * WeekHours::Days / area.height()), 0,
                               WeekHours::Days - 1);
    return WeekHours::cell(day, hour);
}

QString WeekHeatMap::readoutAt(QPoint position) const
{
    const std::optional<int> cell = cellAt(position);
    if (!cell) {
        return {};
    }
    // Cells are numbered day by day, so with 24 hours cell 140 is day 5, hour 20: "Sat 20:00".
    const QString when = u"%1 %2:00 - "_s.arg(weekdayName(*cell / WeekHours::Hours))
                             .arg(*cell % WeekHours::Hours, 2, 10, QLatin1Char('0'));
    return when +
           (m_week.hoursSeen[*cell] > 0 ? averageText(m_week.mean[*cell]) : u"nothing recorded"_s);
}

QSize WeekHeatMap::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {labelWidth() + WeekHours::Hours * 3 * metrics.averageCharWidth(),
            metrics.lineSpacing() + 2 + WeekHours::Days * (metrics.lineSpacing() + 2)};
}

QSize WeekHeatMap::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {labelWidth() + WeekHours::Hours * 6, metrics.lineSpacing() + 2 + WeekHours::Days * 8};
}

void WeekHeatMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRectF area = cellArea();
    // The grid's colour goes under the cells first, one pixel further out at the left and top, so
    // the outer cells get a line there as well.
    painter.fillRect(area.adjusted(-1, -1, 0, 0), palette().color(QPalette::Mid));

    // A hatch that shows on light and dark back colours alike.
    const QColor hatch = m_back.lightness() > 128 ? QColor(0, 0, 0, 110) : QColor(255, 255, 255, 110);
    for (int day = 0; day < WeekHours::Days; ++day) {
        for (int hour = 0; hour < WeekHours::Hours; ++hour) {
            const QRect cell = cellRect(day, hour);
            const std::optional<QColor> color = cellColor(day, hour);
            painter.fillRect(cell, color.value_or(m_back));
            if (!color) {
                painter.fillRect(cell, QBrush(hatch, Qt::BDiagPattern));
            }
        }
    }

    painter.setPen(palette().color(QPalette::WindowText));
    for (int day = 0; day < WeekHours::Days; ++day) {
        const QRect cell = cellRect(day, 0);
        painter.drawText(QRect(0, cell.top(), labelWidth() - metrics.averageCharWidth() / 2, cell.height()),
                         Qt::AlignRight | Qt::AlignVCenter, weekdayName(day));
    }
    // The hours over their columns, as many as fit.
    const double columnWidth = area.width() / WeekHours::Hours;
    int step = 12;
    for (const int candidate : {1, 2, 3, 6}) {
        // If a label needs 24 pixels and a column has 10, steps 1 and 2 give only 10 and 20, so
        // step 3 with 30 is taken. When even 6 columns are too narrow, 12 remains.
        if (candidate * columnWidth >= metrics.horizontalAdvance(u"00"_s) + metrics.averageCharWidth()) {
            step = candidate;
            break;
        }
    }
    for (int hour = 0; hour < WeekHours::Hours; hour += step) {
        const QRect cell = cellRect(0, hour);
        painter.drawText(QRect(cell.center().x() - metrics.horizontalAdvance(u"00"_s), 0,
                               2 * metrics.horizontalAdvance(u"00"_s), metrics.lineSpacing()),
                         Qt::AlignCenter, u"%1"_s.arg(hour, 2, 10, QLatin1Char('0')));
    }

    if (m_hover) {
        painter.setPen(QPen(palette().color(QPalette::Text), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(*m_hover / WeekHours::Hours, *m_hover % WeekHours::Hours));
    }
}

void WeekHeatMap::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<int> cell = cellAt(event->position().toPoint());
    // Repaints only on entering another cell, while the tooltip below is given the pointer's new
    // position at each move.
    if (cell != m_hover) {
        m_hover = cell;
        update();
    }
    if (cell) {
        QToolTip::showText(event->globalPosition().toPoint(), readoutAt(event->position().toPoint()), this);
    } else {
        QToolTip::hideText();
    }
    QWidget::mouseMoveEvent(event);
}

void WeekHeatMap::leaveEvent(QEvent* event)
{
    // No move event arrives once the pointer is outside, so the outline would otherwise stay on
    // the last cell.
    m_hover.reset();
    update();
    QWidget::leaveEvent(event);
}

} // namespace zonarium
