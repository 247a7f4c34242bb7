#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace zonarium {

// Which player name and password the game is to use in which zones.
struct ZonePasswordRow
{
    QString playerName;
    QString playerPassword;
    QString zoneName;
};

// Which chat channel the game is to join in which zones (stored without "?chat=").
struct ZoneChannelRow
{
    QString chatChannel;
    QString zoneName;
};

// A name and password kept for quick choice.
struct KnownPlayer
{
    QString playerNameList;
    QString playerPasswordList;
};

// The player's per-zone choices. ZonePasswords and ZoneChannels have rows 0 to their count
// (row 0 serves every zone no other row names); the two pick lists have entries 0 to their
// count less one. Rows beyond a count keep their texts: a later load reads them as its defaults.
class PerZoneTables final
{
public:
    static constexpr int Capacity = 30000;
    static inline const QString AllZones = QStringLiteral("[All zones]");

    PerZoneTables();

    // The last row of the two zone tables, and the number of entries of the two pick lists.
    int plzCount = 0;
    int plnCount = 0;
    int clzCount = 0;
    int clcCount = 0;

    // Row i (0 to Capacity); the storage grows to reach it.
    ZonePasswordRow& zonePasswords(int row);
    ZoneChannelRow& zoneChannels(int row);
    // Entry i (0 to Capacity less one).
    KnownPlayer& knownPlayers(int entry);
    QString& knownChannels(int entry);
    // Reading only: a row the storage never reached is blank.
    const ZonePasswordRow& zonePasswords(int row) const;
    const ZoneChannelRow& zoneChannels(int row) const;
    const KnownPlayer& knownPlayers(int entry) const;
    const QString& knownChannels(int entry) const;

    // The first row from 1 up whose ZoneName, lower-cased, contains the lower-cased zone
    // name; 0 (the default row) when none does, or when the name is empty or only blanks.
    // Nothing is trimmed otherwise.
    int findZonePasswordRow(const QString& zoneName) const;
    int findZoneChannelRow(const QString& zoneName) const;

    // Appends a blank row or entry and returns its number; nothing when the table is full.
    std::optional<int> appendZonePassword();
    std::optional<int> appendZoneChannel();
    std::optional<int> appendKnownPlayer();
    std::optional<int> appendKnownChannel();

private:
    std::vector<ZonePasswordRow> m_zonePasswords;
    std::vector<ZoneChannelRow> m_zoneChannels;
    std::vector<KnownPlayer> m_knownPlayers;
    std::vector<QString> m_knownChannels;
};

// The channel text of the game's "ChatName" value: what follows "?chat=" when the value holds
// it anywhere (its first six characters dropped), else the whole value.
QString channelFromChatName(const QString& chatName);

} // namespace zonarium
