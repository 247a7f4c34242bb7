#pragma once

#include <QStringView>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace zonarium {

// The one rule for reading a number out of a text: blanks, tabs and line feeds are dropped,
// then a leading decimal number (sign, digits, point, exponent) or an &H / &O number is read.
// Anything that is not a number reads as 0; a value too large for a double reads as infinity.
double textToNumber(QStringView text);

// Rounds to the nearest whole number, a half going to the even neighbour, and gives nullopt
// when the result does not fit in T (or the value is NaN or infinite).
template <std::integral T>
requires(!std::same_as<T, bool>) std::optional<T> toWhole(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Done by hand rather than with nearbyint so that a changed FPU rounding mode cannot
    // change the result; value - floor(value) is exact for every finite double.
    const double below = std::floor(value);
    const double fraction = value - below;
    double whole = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        whole = below + 1.0;
    }
    // The range is [-2^digits, 2^digits) for signed and [0, 2^digits) for unsigned types;
    // both bounds are powers of two and therefore exact, even for 64-bit types.
    const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double lower = std::numeric_limits<T>::is_signed ? -upper : 0.0;
    if (whole < lower || whole >= upper) {
        return std::nullopt;
    }
    return static_cast<T>(whole);
}

// Reads text with TextToNumber into holder; when the value is out of T's range the holder
// keeps its old value and the caller learns it from the false result.
template <std::integral T>
requires(!std::same_as<T, bool>) bool assignWhole(QStringView text, T& holder)
{
    const std::optional<T> whole = toWhole<T>(textToNumber(text));
    if (!whole) {
        return false;
    }
    holder = *whole;
    return true;
}

} // namespace zonarium
