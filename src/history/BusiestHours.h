#pragma once

#include <QString>

#include <array>

namespace zonarium {

// A zone's mean player count for each weekday and hour of the day (local time), from its
// hourly rows: the mean of the hourly means that fall on that weekday and hour.
struct WeekHours
{
    static constexpr int Days = 7;   // Monday first
    static constexpr int Hours = 24;
    static int cell(int dayFromMonday, int hour) { return dayFromMonday * Hours + hour; }

    std::array<double, Days * Hours> mean{};
    std::array<int, Days * Hours> hoursSeen{}; // 0: nothing known of that weekday and hour
};

// "Mon" to "Sun" for 0 to 6, in the program's English whatever the desktop's language.
QString weekdayName(int dayFromMonday);

// "Busiest: Sat 20:00-23:00 (avg 41)": the hour with the highest mean (the first one from
// Monday 00:00 on a tie), widened over the neighbouring hours of the same weekday while each
// keeps at least BusyShare of that peak. Empty when nothing is known or nobody ever played.
QString busiestLine(const WeekHours& week);
inline constexpr double BusyShare = 0.8;

} // namespace zonarium
