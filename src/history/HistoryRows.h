#pragma once

#include <QByteArray>

#include <array>

namespace zonarium {

// Counts are kept in 16 bits, the highest value meaning "no sample".
inline constexpr int MaxPlayerCount = 65534;

// One hour of a zone's day row: how many samples it folds and their lowest, mean and highest
// player count.
struct HourCell
{
    int samples = 0; // 0: nothing known of this hour
    int minimum = 0;
    int maximum = 0;
    double mean = 0;

    // Takes in another fold of the same hour.
    void merge(const HourCell& other);
};

// A zone's 24 hours of one UTC day (day = seconds since the epoch / 86400), kept in one row:
// a year of 1000 zones is 365 000 rows rather than 8.76 million, which keeps the file small.
using DayCells = std::array<HourCell, 24>;

// The row's bytes: for each hour, four little-endian 16-bit numbers (samples, minimum,
// maximum, mean in tenths). A short row reads as hours with nothing known.
QByteArray encodeDay(const DayCells& cells);
DayCells decodeDay(const void* data, int size);

// A zone's raw samples of one UTC hour (hour = seconds since the epoch / 3600), one per
// minute, -1 where there is none. Rows are keyed by hour first, so a download's samples all
// land in the few pages of the present hour however long the history grows.
using MinuteCounts = std::array<int, 60>;
MinuteCounts emptyHour();
// Each minute as a little-endian 16-bit number.
QByteArray encodeHour(const MinuteCounts& minutes);
MinuteCounts decodeHour(const void* data, int size);
// The hour's samples folded into one.
HourCell foldHour(const MinuteCounts& minutes);

} // namespace zonarium
