#pragma once

// What every fuzz target shares: the input as bytes, and a check that stops the run when
// a property the code promises does not hold.
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

namespace zonarium::fuzz {

inline void Require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

inline QByteArrayView InputBytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

} // namespace zonarium::fuzz
