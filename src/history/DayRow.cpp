/*
 * Combines hourly statistics and packs a day of them into a blob of 24 fixed cells, each four
 * little-endian 16-bit words: samples, minimum, maximum and the mean in tenths. Encoding and
 * decoding must keep the same word order.
 */
#include "history/DayRow.h"

#include <algorithm>
#include <cmath>

namespace zonarium {

namespace {

constexpr int CellBytes = 8;

quint16 clampCount(double value)
{
    return static_cast<quint16>(std::clamp<double>(std::lround(value), 0, MaxPlayerCount));
}

} // namespace

void HourCell::merge(const HourCell& other)
{
    // An empty cell has no real minimum, so it must not take part in the min and max below.
    if (other.samples == 0) {
        return;
    }
    if (samples == 0) {
        *this = other;
        return;
    }
    // Weighted by the old sample count, so this precedes its update: mean 10 of 2 samples with 40
    // of 1 gives 20.
    mean = (mean * samples + other.mean * other.samples) / (samples + other.samples);
    minimum = std::min(minimum, other.minimum);
    maximum = std::max(maximum, other.maximum);
    samples = std::min(samples + other.samples, MaxPlayerCount);
}

DayCells decodeDay(const void* data, int size)
{
    DayCells cells{};
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto word = [&](int at) { return bytes[at] | (bytes[at + 1] << 8); };
    // Only whole cells are read: 20 bytes fill two hours, and the rest stay as initialised.
    for (int hour = 0; hour < 24 && (hour + 1) * CellBytes <= size; ++hour) {
        const int at = hour * CellBytes;
        cells[hour] = HourCell{word(at), word(at + 2), word(at + 4), word(at + 6) / 10.0};
    }
    return cells;
}

QByteArray encodeDay(const DayCells& cells)
{
    QByteArray bytes(24 * CellBytes, '\0');
    const auto put = [&](int at, quint16 value) {
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>(value >> 8);
    };
    for (int hour = 0; hour < 24; ++hour) {
        const HourCell& cell = cells[hour];
        const int at = hour * CellBytes;
        put(at, clampCount(cell.samples));
        put(at + 2, clampCount(cell.minimum));
        put(at + 4, clampCount(cell.maximum));
        put(at + 6, clampCount(cell.mean * 10));
    }
    return bytes;
}

} // namespace zonarium
