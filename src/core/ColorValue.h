#pragma once

#include <QColor>
#include <QtGlobal>

namespace zonarium {

// A colour as stored in settings and zone lists: 0x00BBGGRR, red in the low byte.
using ColorValue = quint32;

// The high byte is ignored, so stray bits there never turn into transparency.
inline QColor colorFromValue(ColorValue value)
{
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

inline ColorValue valueFromColor(const QColor& color)
{
    return static_cast<ColorValue>(color.red()) | (static_cast<ColorValue>(color.green()) << 8) |
           (static_cast<ColorValue>(color.blue()) << 16);
}

} // namespace zonarium
