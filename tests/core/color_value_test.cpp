/*
 * Checks that a colour packed into one number converts to a QColor and back without loss, with red
 * in the lowest byte and the top byte ignored.
 */
#include "core/ColorValue.h"

#include <gtest/gtest.h>

namespace zonarium {
namespace {

struct ColorRow
{
    ColorValue value;
    int red;
    int green;
    int blue;
};

TEST(ColorValue, SplitsIntoChannelsRedLowest)
{
    // 1102079 is 0x10D0FF: low byte 0xFF gives red 255, 0xD0 gives green 208, 0x10 gives blue 16.
    const ColorRow rows[] = {
        {1102079, 255, 208, 16}, {0x000000, 0, 0, 0},   {0xFFFFFF, 255, 255, 255},
        {0x0000FF, 255, 0, 0},   {0x00FF00, 0, 255, 0}, {0xFF0000, 0, 0, 255},
    };
    for (const ColorRow& row : rows) {
        SCOPED_TRACE(row.value);
        const QColor color = colorFromValue(row.value);
        EXPECT_EQ(color, QColor(row.red, row.green, row.blue));
        EXPECT_EQ(valueFromColor(color), row.value);
    }
}

TEST(ColorValue, HighByteIsIgnored)
{
    const QColor color = colorFromValue(0xAB0000FFu);
    EXPECT_EQ(color, QColor(255, 0, 0));
    EXPECT_EQ(color.alpha(), 255);
    EXPECT_EQ(valueFromColor(color), 0x0000FFu);
}

} // namespace
} // namespace zonarium
