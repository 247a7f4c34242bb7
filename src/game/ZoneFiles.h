#pragma once

#include "core/ZoneTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <vector>

namespace zonarium {

// The game clients' own zone files: SubSpace's Favorite.lst and Continuum's Zone.dat. Both are
// Windows-1252 text of line pairs: a zone line "name,address,port" (Zone.dat adds fields
// after the port) and a description line "#description".
enum class ZoneFileKind
{
    FavoriteLst,
    ZoneDat
};

// Favorite.lst as a launch writes it, with the zone alone: "name,address, port " and
// "#description", each ending in CR LF. Texts go in as the zone table keeps them
// (CleanZoneText), so each stays on its line, and a comma in the name or address becomes a
// blank, so the fields stay where the game looks for them; a character Windows-1252 lacks
// becomes '?'.
QByteArray favoriteListBytes(const ZoneRecord& zone);

struct ImportedZone
{
    QString name;
    QString address;
    quint16 port = 0;
    QString description;
};

struct ZoneFileContents
{
    std::vector<ImportedZone> zones;
    // Pairs left out: a zone line without the commas it needs, a description line with no
    // zone line before it, or a port outside 0 to 65535.
    int skipped = 0;
};

// Reads a zone file's pairs. A line ends at CR LF or at a lone CR, never at a lone LF. A
// description line completes the last zone line before it; a zone line that another
// follows, or that ends the file, is dropped. Texts come back as the zone table keeps them
// (CleanZoneText), so nothing in a file can change the structure of the settings file.
ZoneFileContents readZoneFile(QByteArrayView bytes, ZoneFileKind kind);

struct ImportOutcome
{
    int added = 0;
    int updated = 0;
    // The table filled up: the import stopped at the first zone it could not take; this many
    // of the zones from there on were new to the table and are not in it.
    int notAdded = 0;
};

// Adds the zones to the table: a zone with a known address and port gets the file's name and
// description and is no longer marked as seen; a new one is appended, its count not listed.
ImportOutcome importZones(ZoneTable& table, const std::vector<ImportedZone>& zones);

// The name a backup of Favorite.lst is offered under: "MM-DD-YY-HH-MM-SS".
QString backupFileName(const QDateTime& now);

} // namespace zonarium
