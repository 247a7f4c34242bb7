#pragma once

#include <QString>

namespace zonarium {

// A zone the player watches: a notification when its player count reaches the threshold.
struct ZoneWatch
{
    static constexpr int MinThreshold = 1;
    static constexpr int MaxThreshold = 65534;
    static constexpr int DefaultThreshold = 10;

    QString address;
    quint16 port = 0;
    int threshold = DefaultThreshold;

    friend bool operator==(const ZoneWatch&, const ZoneWatch&) = default;
};

} // namespace zonarium
