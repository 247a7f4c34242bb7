/*
 * Converts hour and minute samples to and from the fixed-width bytes kept in the database, and
 * folds samples into hourly figures. Raw minutes go through encodeHour() and decodeHour();
 * foldHour() reduces them to an HourCell, and 24 of those make a day row. Memory marks a missing
 * minute with -1 and the bytes with NoSample, because 0 is a real count.
 */
#include "history/HistoryRows.h"

#include <algorithm>
#include <cmath>

namespace zonarium {

namespace {

constexpr int CellBytes = 8;
constexpr int NoSample = 0xFFFF;

quint16 clampCount(double value)
{
    // The upper limit stays one below NoSample, so a huge count cannot read back as a missing one.
    return static_cast<quint16>(std::clamp<double>(std::lround(value), 0, MaxPlayerCount));
}

int littleEndian16(const unsigned char* bytes, int at)
{
    // The bytes must be unsigned: a signed byte above 127 would turn negative and spoil the
    // result. 300 is stored as 0x2C, 0x01.
    return bytes[at] | (bytes[at + 1] << 8);
}

void putLittleEndian16(QByteArray& bytes, int at, quint16 value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

} // namespace

void HourCell::merge(const HourCell& other)
{
    // An empty cell's minimum of 0 is no count and would pull the merged minimum down, so empty
    // cells on either side are handled first.
    if (other.samples == 0) {
        return;
    }
    if (samples == 0) {
        *this = other;
        return;
    }
    // Weighted by samples: a mean of 10 over 2 and 40 over 1 give 60 / 3 = 20. It must come before
    // samples changes.
    mean = (mean * samples + other.mean * other.samples) / (samples + other.samples);
    minimum = std::min(minimum, other.minimum);
    maximum = std::max(maximum, other.maximum);
    samples = std::min(samples + other.samples, MaxPlayerCount);
}

DayCells decodeDay(const void* data, int size)
{
    DayCells cells{};
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto word = [&](int at) { return littleEndian16(bytes, at); };
    // Only complete hours are read: 20 bytes fill hours 0 and 1. With size 0 the data pointer is
    // never touched, so it may be null.
    for (int hour = 0; hour < 24 && (hour + 1) * CellBytes <= size; ++hour) {
        const int at = hour * CellBytes;
        cells[hour] = HourCell{word(at), word(at + 2), word(at + 4), word(at + 6) / 10.0};
    }
    return cells;
}

QByteArray encodeDay(const DayCells& cells)
{
    QByteArray bytes(24 * CellBytes, '\0');
    const auto put = [&](int at, quint16 value) { putLittleEndian16(bytes, at, value); };
    for (int hour = 0; hour < 24; ++hour) {
        const HourCell& cell = cells[hour];
        const int at = hour * CellBytes;
        put(at, clampCount(cell.samples));
        put(at + 2, clampCount(cell.minimum));
        put(at + 4, clampCount(cell.maximum));
        // Tenths keep one decimal: 12.34 is stored as 123 and read back as 12.3.
        put(at + 6, clampCount(cell.mean * 10));
    }
    return bytes;
}

MinuteCounts emptyHour()
{
    MinuteCounts minutes;
    minutes.fill(-1);
    return minutes;
}

QByteArray encodeHour(const MinuteCounts& minutes)
{
    QByteArray bytes(60 * 2, '\0');
    for (int minute = 0; minute < 60; ++minute) {
        putLittleEndian16(bytes, minute * 2, minutes[minute] < 0 ? NoSample : clampCount(minutes[minute]));
    }
    return bytes;
}

MinuteCounts decodeHour(const void* data, int size)
{
    MinuteCounts minutes = emptyHour();
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int minute = 0; minute < 60 && (minute + 1) * 2 <= size; ++minute) {
        const int value = littleEndian16(bytes, minute * 2);
        minutes[minute] = value == NoSample ? -1 : value;
    }
    return minutes;
}

HourCell foldHour(const MinuteCounts& minutes)
{
    HourCell cell;
    double sum = 0;
    for (const int players : minutes) {
        if (players < 0) {
            continue;
        }
        // The first sample sets the minimum, which would otherwise stay at 0. Counts of 5, 9 and 4
        // fold to minimum 4, maximum 9, mean 6.
        cell.minimum = cell.samples == 0 ? players : std::min(cell.minimum, players);
        cell.maximum = std::max(cell.maximum, players);
        sum += players;
        ++cell.samples;
    }
    cell.mean = cell.samples > 0 ? sum / cell.samples : 0;
    return cell;
}

} // namespace zonarium
