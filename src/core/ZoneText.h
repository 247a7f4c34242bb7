#pragma once

#include <QString>
#include <QStringView>

namespace zonarium {

// Whether a UTF-16 unit is a control character: C0 (0x00-0x1F), DEL (0x7F) or C1 (0x80-0x9F),
// as 1 or 0. Some terminals act on DEL and C1 as they do on ESC; the five bytes Windows-1252
// leaves undefined decode to C1 characters.
constexpr unsigned isControlUnit(char16_t c)
{
    return static_cast<unsigned>(c < 0x20) |
           static_cast<unsigned>(static_cast<unsigned>(c - 0x7F) <= 0x20);
}

// A zone's name, description or address as the zone table may hold it: every control
// character (see isControlUnit) becomes a blank and þ, the separator of a stored zone row, becomes
// '?'. Every door into the table passes its texts through here, since a line break or a þ
// from a directory server or an imported file would otherwise change the settings file's
// structure. A text that needs no change comes back shared, without a copy.
QString cleanZoneText(const QString& text);
// True when CleanZoneText would give text back unchanged.
bool isCleanZoneText(QStringView text);

} // namespace zonarium
