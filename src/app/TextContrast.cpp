#include "app/TextContrast.h"

#include <cmath>

namespace zonarium {

namespace {

double luminance(const QColor& colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return x > y ? x / y : y / x;
}

QColor readableOn(const QColor& wanted, const QColor& background)
{
    constexpr double Wanted = 4.5;
    // Against a mid grey, darkening or lightening can each reach the contrast; the darker
    // side is taken where the background is lighter than that grey.
    const bool darken = luminance(background) > 0.18;
    QColor colour = wanted;
    for (int step = 0; step < 60 && contrastRatio(colour, background) < Wanted; ++step) {
        colour = darken ? colour.darker(110) : colour.lighter(110);
    }
    return colour;
}

} // namespace zonarium
