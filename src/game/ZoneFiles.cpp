// Favorite.lst as the launch writes it, and reading zone files for the import.
#include "game/ZoneFiles.h"

#include "core/Cp1252.h"
#include "core/TextToNumber.h"
#include "core/ZoneText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// A field of the zone line. The game splits that line at its commas, so a comma in a name
// would hand the rest of the name to the game as the address and port.
QString zoneLineField(const QString& text)
{
    QString field = cleanZoneText(text);
    field.replace(u',', u' ');
    return field;
}

} // namespace

QByteArray favoriteListBytes(const ZoneRecord& zone)
{
    // Gives two lines, such as "Alpha,host, 5000 " and "#Text". The description keeps its commas,
    // since it stands on a line of its own.
    const QString text = zoneLineField(zone.name) + u',' + zoneLineField(zone.address) + u", "_s +
                         QString::number(zone.port) + u" \r\n#"_s +
                         cleanZoneText(zone.description) + u"\r\n"_s;
    return encodeCp1252(text);
}

namespace {

// The zone line's fields; nothing when it lacks the commas its format needs.
std::optional<ImportedZone> parseZoneLine(QStringView line, ZoneFileKind kind)
{
    // In "Alpha,host, 5000" the commas are at 5 and 10, so the address is the 10 - 5 - 1 = 4
    // characters between them.
    const qsizetype first = line.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u',', first + 1);
    if (second < 0) {
        return std::nullopt;
    }
    QStringView portField = line.mid(second + 1);
    // This kind has more text after the port, so a third comma is required and ends the port
    // field.
    if (kind == ZoneFileKind::ZoneDat) {
        const qsizetype third = portField.indexOf(u',');
        if (third < 0) {
            return std::nullopt;
        }
        portField = portField.first(third);
    }
    const std::optional<int> port = toWhole<int>(textToNumber(portField));
    // The range is checked before the cast to 16 bits, where 65536 would turn into 0.
    if (!port || *port < 0 || *port > 65535) {
        return std::nullopt;
    }
    ImportedZone zone;
    zone.name = cleanZoneText(line.first(first).toString());
    zone.address = cleanZoneText(line.sliced(first + 1, second - first - 1).toString());
    zone.port = static_cast<quint16>(*port);
    return zone;
}

} // namespace

// A zone is a pair of lines: its data, then a description that starts with "#". The "#" line
// completes the pair.
ZoneFileContents readZoneFile(QByteArrayView bytes, ZoneFileKind kind)
{
    ZoneFileContents contents;
    std::optional<QString> pending;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\r', start);
        qsizetype next = 0;
        if (end < 0) {
            end = bytes.size();
            next = end;
        } else {
            // A CR ends a line and an LF right after it belongs to the same break; an LF alone
            // does not end one.
            next = end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1;
        }
        const QString line = decodeCp1252(bytes.sliced(start, end - start));
        start = next;
        if (!line.startsWith(u'#')) {
            // A later line without "#" replaces the one waiting, so only the line directly before
            // the description is parsed.
            pending = line;
            continue;
        }
        std::optional<ImportedZone> zone;
        if (pending) {
            zone = parseZoneLine(*pending, kind);
        }
        // Cleared even when parsing failed, so a second "#" line cannot use the same data again;
        // it counts as skipped.
        pending.reset();
        if (!zone) {
            ++contents.skipped;
            continue;
        }
        zone->description = cleanZoneText(line.mid(1));
        contents.zones.push_back(std::move(*zone));
    }
    return contents;
}

ImportOutcome importZones(ZoneTable& table, const std::vector<ImportedZone>& zones)
{
    ImportOutcome outcome;
    for (auto it = zones.cbegin(); it != zones.cend(); ++it) {
        const ImportedZone& zone = *it;
        // Address and port identify a zone, so an imported name replaces the one in the table.
        if (const std::optional<int> row = table.findZone(zone.address, zone.port)) {
            table.setName(*row, zone.name);
            table.setDescription(*row, zone.description);
            table.setSeen(*row, false);
            ++outcome.updated;
            continue;
        }
        if (table.isFull()) {
            // Counts from the current zone to the end, leaving out those the table already has: 3
            // left with 1 known gives 2.
            outcome.notAdded = static_cast<int>(
                std::count_if(it, zones.cend(), [&table](const ImportedZone& rest) {
                    return !table.findZone(rest.address, rest.port);
                }));
            break;
        }
        table.append({zone.address, zone.port, zone.name, zone.description,
                      PlayerCount::notListed(), false});
        ++outcome.added;
    }
    return outcome;
}

QString backupFileName(const QDateTime& now)
{
    // Uses only digits and hyphens, so the result can serve as a file name; the smallest step is
    // one second.
    return now.toString(u"MM-dd-yy-HH-mm-ss"_s);
}

} // namespace zonarium
