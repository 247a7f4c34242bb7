#pragma once

#include <QList>
#include <QString>

namespace zonarium {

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
