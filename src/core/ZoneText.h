#pragma once

#include <QString>
#include <QStringView>

namespace zonarium {

// A zone's name, description or address as the zone table may hold it: every control
// character (0x00-0x1F) becomes a blank and þ, the separator of a stored zone row, becomes
// '?'. Every door into the table passes its texts through here, since a line break or a þ
// from a directory server or an imported file would otherwise change the settings file's
// structure. A text that needs no change comes back shared, without a copy.
QString cleanZoneText(const QString& text);
// True when CleanZoneText would give text back unchanged.
bool isCleanZoneText(QStringView text);

} // namespace zonarium
