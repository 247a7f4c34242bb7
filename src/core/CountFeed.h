#pragma once

#include "core/ZoneCount.h"

#include <QObject>

#include <functional>

namespace zonarium {

class ZoneTable;

// Where a count was seen.
enum class CountSource
{
    Download, // a whole list, at once
    Ping,     // one zone's answer
};

// Every player count the program sees, from downloads and ping answers, on its way to whoever
// keeps or watches counts: the one place where the H.Z.N.P. list keeps a frozen count out.
class CountFeed final : public QObject
{
    Q_OBJECT

public:
    // frozenList gives the H.Z.N.P. list as it is at the moment.
    CountFeed(const ZoneTable& zones, std::function<QString()> frozenList, QObject* parent = nullptr);

    // The counts a complete download took in, in the server's order.
    void downloadCounts(const QList<ZoneCount>& counts);
    // A zone's ping answer; a zone no longer in the list is let go.
    void pingAnswered(const QString& address, quint16 port, int players);

Q_SIGNALS:
    void countsSeen(const QList<ZoneCount>& counts, CountSource source);

private:
    const ZoneTable& m_zones;
    std::function<QString()> m_frozenList;
};

} // namespace zonarium
