/*
 * Moves zones from text or a random generator into the bytes of a directory list. A file is read
 * whole, parsed line by line into ListedZone values, and refused altogether if a single line is
 * bad; generated zones take the same form without a file. The encoder then filters those values by
 * player count and joins their entries into one block, which is cut into pieces elsewhere.
 * Addresses are held as plain numbers and written most significant byte first, unlike the other
 * numbers of an entry, which go out least significant byte first.
 */
#include "dirserver/ZoneListing.h"

#include "core/Cp1252.h"

#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace zonarium::dirserver {

namespace {

// Port 5000 is 0x1388 and goes out as 88 13, whatever the byte order of the machine.
void appendLittleEndian16(QByteArray& bytes, quint16 value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

void appendLittleEndian32(QByteArray& bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

// Texts are NUL-terminated on the wire, so a NUL inside one would end it early anyway.
QByteArray wireText(const QString& text)
{
    QByteArray bytes = encodeCp1252(text);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    return bytes;
}

// Accepts plain ASCII digits with optional blanks around them; signs, inner blanks and empty text
// give nothing. Leading zeros are allowed, so "007" is 7.
std::optional<quint32> parseNumber(QStringView text, quint32 maximum)
{
    const QStringView trimmed = text.trimmed();
    // Ten digits are enough for 4294967295, the largest quint32, and cannot overflow the 64-bit
    // value below, so the comparison with maximum is reliable.
    if (trimmed.isEmpty() || trimmed.size() > 10) {
        return std::nullopt;
    }
    for (QChar c : trimmed) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    const qulonglong value = trimmed.toULongLong();
    if (value > maximum) {
        return std::nullopt;
    }
    return static_cast<quint32>(value);
}

} // namespace

// Blanks around the whole address are ignored, but not those around a single part.
std::optional<quint32> parseIPv4(QStringView text)
{
    const QList<QStringView> parts = text.trimmed().split(u'.');
    if (parts.size() != 4) {
        return std::nullopt;
    }
    quint32 address = 0;
    for (QStringView part : parts) {
        // parseNumber trims its text, so "10. 0.0.1" would pass without the comparison here.
        if (part.size() > 3 || part != part.trimmed()) {
            return std::nullopt;
        }
        const std::optional<quint32> value = parseNumber(part, 255);
        if (!value) {
            return std::nullopt;
        }
        address = (address << 8) | *value;
    }
    return address;
}

QString formatIPv4(quint32 address)
{
    return u"%1.%2.%3.%4"_s.arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

ZoneFileContents parseZoneFile(QByteArrayView utf8)
{
    ZoneFileContents contents;
    QString text = QString::fromUtf8(utf8);
    // A byte order mark left at the front would become part of the first field and spoil its
    // address, or hide a leading '#'.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QStringView line = lines[index];
        // Files with Windows line ends would otherwise carry the carriage return into the last
        // field. The line is not trimmed beyond that, so blanks in names and descriptions survive.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) {
            continue;
        }
        const auto fail = [&](const QString& why) -> void {
            contents.errors.append(u"line %1: %2"_s.arg(index + 1).arg(why));
        };
        const QList<QStringView> fields = line.split(u'\t');
        // Four fields are enough; without a fifth the description stays empty.
        if (fields.size() < 4) {
            fail(u"expected address, port, players, name and description separated by tabs"_s);
            continue;
        }
        const std::optional<quint32> address = parseIPv4(fields[0]);
        const std::optional<quint32> port = parseNumber(fields[1], 65535);
        const std::optional<quint32> players = parseNumber(fields[2], 65535);
        // Only the first bad field of a line is reported. Port 0 is refused, but 0 players is an
        // ordinary count.
        if (!address) {
            fail(u"bad address \"%1\""_s.arg(fields[0]));
        } else if (!port || *port == 0) {
            fail(u"bad port \"%1\""_s.arg(fields[1]));
        } else if (!players) {
            fail(u"bad player count \"%1\""_s.arg(fields[2]));
        } else {
            ListedZone zone;
            zone.address = *address;
            zone.port = static_cast<quint16>(*port);
            zone.players = static_cast<quint16>(*players);
            zone.name = fields[3].toString();
            // The fields are views into the line, so the distance between the two pointers is the
            // offset at which the description starts.
            if (fields.size() > 4) {
                // The description is the rest of the line, tabs included.
                zone.description = line.sliced(fields[4].data() - line.data()).toString();
            }
            contents.zones.append(zone);
        }
    }
    return contents;
}

// On success error is left untouched, and a file with nothing but comments gives an empty list
// rather than a failure.
std::optional<QList<ListedZone>> loadZoneFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read %1: %2"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    ZoneFileContents contents = parseZoneFile(file.readAll());
    if (!contents.errors.isEmpty()) {
        *error = path + u": "_s + contents.errors.join(u"; "_s);
        return std::nullopt;
    }
    return contents.zones;
}

QList<ListedZone> generateZones(int count, QRandomGenerator& random)
{
    static const QString extras[] = {
        QString(),
        u" Fast ships, small maps."_s,
        u" Café-style chat; prizes \u20AC100 every week."_s,
        u" A longer description, so that entries of many sizes cross the piece boundaries "
        "of the list in every possible place."_s,
    };
    QList<ListedZone> zones;
    // A negative count must not reach reserve(); the loop then does not run and the list is empty.
    zones.reserve(qMax(count, 0));
    for (int number = 1; number <= count; ++number) {
        ListedZone zone;
        zone.address = (10u << 24) | static_cast<quint32>(number & 0xFFFFFF);
        zone.port = static_cast<quint16>(5000 + random.bounded(5000));
        zone.players = static_cast<quint16>(random.bounded(400));
        zone.name = u"Generated Zone %1"_s.arg(number);
        zone.description = u"Zone number %1."_s.arg(number) + extras[random.bounded(4)];
        zones.append(zone);
    }
    return zones;
}

// The fixed fields take 14 bytes and the name 64, so with the closing NUL an entry is 79 bytes
// plus its description.
QByteArray encodeZoneEntry(const ListedZone& zone)
{
    QByteArray entry;
    char address[4];
    qToBigEndian(zone.address, address); // wire order: a.b.c.d
    entry.append(address, 4);
    appendLittleEndian16(entry, zone.port);
    appendLittleEndian16(entry, zone.players);
    appendLittleEndian16(entry, 1);
    appendLittleEndian32(entry, 134);
    QByteArray name = wireText(zone.name);
    // Cut after the conversion, so the limit counts wire bytes, and at least one NUL always
    // follows: "Alpha" gets 59 of them.
    name.truncate(NameFieldBytes - 1);
    entry.append(name);
    entry.append(QByteArray(NameFieldBytes - name.size(), '\0'));
    entry.append(wireText(zone.description));
    entry.append('\0');
    return entry;
}

QByteArray encodeZoneList(const QList<ListedZone>& zones, quint32 minimumPlayers, bool pad)
{
    // The leading byte is there even when no zone qualifies, so the list is never empty.
    QByteArray list(1, '\x01');
    for (const ListedZone& zone : zones) {
        if (zone.players >= minimumPlayers) {
            list.append(encodeZoneEntry(zone));
        }
    }
    // One zone with a 400-byte description makes 1 + 479 = 480 bytes, remainder 0, and the extra
    // NUL starts a second piece. A list of 954 bytes leaves 474 and grows to 955. This works only
    // while the session cuts pieces of the same size.
    const qsizetype lastPiece = list.size() % PieceDataBytes;
    if (pad && (lastPiece == 0 || lastPiece == PieceDataBytes - 6)) {
        list.append('\0');
    }
    return list;
}

} // namespace zonarium::dirserver
