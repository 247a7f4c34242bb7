#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace zonarium::dirserver {

// One zone as the directory server lists it.
struct ListedZone
{
    quint32 address = 0; // IPv4, most significant byte first (10.0.0.1 is 0x0A000001)
    quint16 port = 0;
    quint16 players = 0;
    QString name;
    QString description;

    friend bool operator==(const ListedZone&, const ListedZone&) = default;
};

// Zone-list data travels in stream pieces of at most this many bytes.
inline constexpr qsizetype PieceDataBytes = 480;
inline constexpr qsizetype NameFieldBytes = 64;

struct ZoneFileContents
{
    QList<ListedZone> zones;
    QStringList errors; // "line N: ..." for each line that could not be read
};

// Zone file: UTF-8, one zone per line, TAB-separated address, port, players, name and
// description (the rest of the line); blank lines and lines starting with '#' are skipped.
ZoneFileContents parseZoneFile(QByteArrayView utf8);
std::optional<QList<ListedZone>> loadZoneFile(const QString& path, QString* error);

// count zones at distinct addresses 10.x.y.z, named "Generated Zone 1" onwards.
QList<ListedZone> generateZones(int count, QRandomGenerator& random);

// "a.b.c.d" as a number, or nothing when the text is not exactly that.
std::optional<quint32> parseIPv4(QStringView text);
QString formatIPv4(quint32 address);

// One entry as the list carries it: address, port, players, 01 00, version 134, the name in
// a NUL-padded 64-byte field (at most 63 bytes of it), the description ended by a NUL.
// Texts go out in Windows-1252.
QByteArray encodeZoneEntry(const ListedZone& zone);

// The whole list: the byte 01, then the entries of zones with at least minimumPlayers.
// With pad, a list whose last piece would be 480 or 474 data bytes long gets one NUL more
// at the end: some clients take pieces of 492 and 486 bytes on the wire for "more to come".
QByteArray encodeZoneList(const QList<ListedZone>& zones, quint32 minimumPlayers, bool pad = true);

} // namespace zonarium::dirserver
