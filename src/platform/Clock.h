#pragma once

#include <QDateTime>

namespace zonarium {

// The time of day for status lines and dated file names.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

} // namespace zonarium
