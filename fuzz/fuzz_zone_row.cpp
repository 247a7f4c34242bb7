// Splits arbitrary settings-file values as zone rows and watch rows: no fault, and a row
// written back from what was read reads the same again. Zones made of the input then go
// through the settings file itself: whatever their fields hold, the file keeps its lines and
// keys, and every field comes back as the cleaning of zone texts makes it.
#include "FuzzSupport.h"

#include "core/Cp1252.h"
#include "core/ZoneText.h"
#include "settings/ProfileStore.h"
#include "settings/ProfileText.h"
#include "settings/SettingsValues.h"

#include <vector>

using namespace Qt::StringLiterals;
using zonarium::fuzz::Require;

namespace {

using namespace zonarium;

// The player's keys around the zone list; no zone row may change or hide them.
constexpr char kAround[] = "[Zones]\r\nNumZones=0\r\n[Password List]\r\nPlayerName0=Alice\r\n"
                           "PlayerPassword0=secret\r\nPLZCount=0\r\n";
constexpr qsizetype kAroundLines = 6;

// Zones of four text fields each, the fields cut from the text at every '§'.
std::vector<ZoneRecord> ZonesOf(const QString& text)
{
    const QList<QStringView> fields = QStringView(text).split(QChar(0xA7));
    std::vector<ZoneRecord> zones;
    for (qsizetype at = 0; at + 4 <= fields.size() && zones.size() < 8; at += 4) {
        ZoneRecord zone;
        zone.players = PlayerCount::fromText(fields[at].toString());
        zone.name = fields[at + 1].toString();
        zone.address = fields[at + 2].toString();
        zone.description = fields[at + 3].toString();
        zone.port = static_cast<quint16>(zone.name.size() * 257 + zone.description.size());
        zone.seen = zones.size() % 2 == 0;
        zones.push_back(std::move(zone));
    }
    return zones;
}

ZoneRecord Cleaned(ZoneRecord zone)
{
    zone.players = PlayerCount::fromText(cleanZoneText(zone.players.text()));
    zone.name = cleanZoneText(zone.name);
    zone.address = cleanZoneText(zone.address);
    zone.description = cleanZoneText(zone.description);
    return zone;
}

void RoundTripThroughTheFile(const QString& text)
{
    const std::vector<ZoneRecord> zones = ZonesOf(text);
    const auto count = static_cast<qsizetype>(zones.size());
    ProfileStore store{QString()};
    store.loadFromBytes(QByteArrayView(kAround, sizeof(kAround) - 1));
    for (qsizetype i = 0; i < count; ++i) {
        store.writeValue(u"Zones"_s, u"Zone"_s + QString::number(i + 1),
                         formatZoneRow(zones[static_cast<size_t>(i)]));
    }
    store.writeValue(u"Zones"_s, u"NumZones"_s, QString::number(count));
    // A text written as it came may hold anything, and still makes one line.
    store.writeValue(u"Password List"_s, u"Note"_s, text);

    const QByteArray bytes = store.toBytes();
    const qsizetype lines = kAroundLines + count + 1;
    Require(bytes.count('\n') == lines && bytes.count('\r') == lines);

    ProfileStore reread{QString()};
    reread.loadFromBytes(bytes);
    Require(reread.readValue(u"Zones"_s, u"NumZones"_s, {}) == QString::number(count));
    Require(reread.readValue(u"Password List"_s, u"PlayerName0"_s, {}) == u"Alice"_s);
    Require(reread.readValue(u"Password List"_s, u"PlayerPassword0"_s, {}) == u"secret"_s);
    Require(reread.readValue(u"Password List"_s, u"PLZCount"_s, {}) == u"0"_s);
    Require(!reread.findValue(u"Zones"_s, u"Zone"_s + QString::number(count + 1)));

    for (qsizetype i = 0; i < count; ++i) {
        const ZoneRecord& zone = zones[static_cast<size_t>(i)];
        const QString row = reread.readValue(u"Zones"_s, u"Zone"_s + QString::number(i + 1), {});
        // A read trims the value's blanks and gives at most 1023 characters.
        const QString written = formatZoneRow(zone);
        const QStringView expected = profile::trimBlanks(written);
        Require(row == expected.first(std::min(expected.size(), profile::MaxValueLength)));
        if (expected.size() != written.size() || written.size() > profile::MaxValueLength) {
            continue;
        }
        Require(parseZoneRow(row) == Cleaned(zone));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = decodeCp1252(fuzz::InputBytes(data, size));
    const ZoneRecord zone = parseZoneRow(text);
    const QChar thorn(0xFE);
    // The Players field is kept exactly: as it was read, cleaned, it is written back.
    const QString playersField = text.section(thorn, 0, 0);
    Require(zone.players.text() == cleanZoneText(playersField));
    Require(formatZoneRow(zone).section(thorn, 0, 0) == zone.players.text());
    Require(!zone.players.text().contains(thorn) && !zone.name.contains(thorn) &&
            !zone.address.contains(thorn) && !zone.description.contains(thorn));
    Require(parseZoneRow(formatZoneRow(zone)) == Cleaned(zone));
    // A watch row read is one a save writes back exactly.
    if (const std::optional<ZoneWatch> watch = parseWatchRow(text)) {
        Require(watch->threshold >= ZoneWatch::MinThreshold &&
                watch->threshold <= ZoneWatch::MaxThreshold);
        Require(parseWatchRow(formatWatchRow(*watch)) == watch);
    }
    (void)parseBoolean(text);
    (void)parsePortField(text);
    (void)textToFileComment(fileCommentToText(text));
    Require(textToFileComment(text).size() <= text.size());
    RoundTripThroughTheFile(text);
    return 0;
}
