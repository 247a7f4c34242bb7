/*
 * Reduces a week's table of hourly means to one display line: it finds the peak cell, widens it
 * within its day and averages that span.
 */
#include "history/BusiestHours.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace zonarium {

QString weekdayName(int dayFromMonday)
{
    static const char* const dayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QLatin1StringView(dayNames[dayFromMonday]);
}

QString busiestLine(const WeekHours& week)
{
    int peak = -1;
    for (int i = 0; i < WeekHours::Days * WeekHours::Hours; ++i) {
        // The strict comparison keeps the earliest cell on a tie; hours without data never
        // compete.
        if (week.hoursSeen[i] > 0 && (peak < 0 || week.mean[i] > week.mean[peak])) {
            peak = i;
        }
    }
    if (peak < 0 || week.mean[peak] <= 0) {
        return {};
    }
    const int day = peak / WeekHours::Hours;
    // With means 30, 41 and 35 at 20, 21 and 22 and less elsewhere, the floor is 32.8: the span is
    // 21:00-23:00, average 38.
    const double floor = week.mean[peak] * BusyShare;
    const auto busy = [&](int hour) {
        const int i = WeekHours::cell(day, hour);
        return week.hoursSeen[i] > 0 && week.mean[i] >= floor;
    };
    int first = peak % WeekHours::Hours;
    int last = first;
    while (first > 0 && busy(first - 1)) {
        --first;
    }
    while (last + 1 < WeekHours::Hours && busy(last + 1)) {
        ++last;
    }
    double sum = 0;
    for (int hour = first; hour <= last; ++hour) {
        sum += week.mean[WeekHours::cell(day, hour)];
    }
    // The end label is exclusive, so a span reaching midnight ends at 24:00.
    return u"Busiest: %1 %2:00-%3:00 (avg %4)"_s.arg(weekdayName(day))
        .arg(first, 2, 10, QLatin1Char('0'))
        .arg(last + 1, 2, 10, QLatin1Char('0'))
        .arg(std::lround(sum / (last - first + 1)));
}

} // namespace zonarium
