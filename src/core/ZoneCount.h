#pragma once

#include <QList>
#include <QString>

namespace zonarium {

// "1 player", "41 players": a count as every message of the program says it.
inline QString playersText(int players)
{
    return players == 1 ? QStringLiteral("1 player") : QStringLiteral("%1 players").arg(players);
}

// One zone's player count as a download or a ping saw it: what the history keeps and what
// watches look at.
struct ZoneCount
{
    QString address;
    quint16 port = 0;
    QString name;
    int players = 0;
};

} // namespace zonarium
