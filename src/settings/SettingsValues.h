#pragma once

#include "core/TextToNumber.h"
#include "core/ZoneTable.h"
#include "settings/AppSettings.h"

#include <QString>

#include <optional>

namespace zonarium {

// How settings are written as text in the settings file, and read back into their holders.
// A value that does not convert or does not fit leaves its holder as it was.

QString formatBoolean(bool value);
// "True" or "False" in any letter case, or a number (0 is false, anything else true).
std::optional<bool> parseBoolean(QStringView text);
// Decimal text with "." before a fraction and none for a whole value: "6900", "8.25".
QString formatReal(double value);

bool applyBoolean(const QString& text, bool& holder);
bool applyReal(const QString& text, double& holder);
template <typename T> bool applyWhole(const QString& text, T& holder)
{
    return assignWhole(text, holder);
}

// A zone row: Players, Name, Address, Port (its 16 bits as a signed number), Description
// and Seen, joined by þ. The text fields are written as CleanZoneText gives them, so a field
// never holds a þ (it becomes '?') or a control character (a blank).
QString formatZoneRow(const ZoneRecord& zone);
// The fields between the first five þ, in order; a row with fewer fills what it has and
// leaves the rest empty. The port is converted as a whole (not a number, or not a signed
// 16-bit value: port 0); Seen that does not convert is false.
ZoneRecord parseZoneRow(QStringView row);
// The Port field: a whole signed 16-bit number, as the port whose 16 bits it is.
std::optional<quint16> parsePortField(QStringView field);

// A watch row: Address, Port (as a zone row keeps it) and Threshold, joined by þ.
QString formatWatchRow(const ZoneWatch& watch);
// Nothing unless the row has exactly those three fields: an address without control
// characters, a port and a threshold from MinThreshold to MaxThreshold.
std::optional<ZoneWatch> parseWatchRow(QStringView row);

// The file comment keeps its line breaks as þ, so that it fits one line of the file.
QString fileCommentToText(const QString& comment);
QString textToFileComment(const QString& text);

} // namespace zonarium
