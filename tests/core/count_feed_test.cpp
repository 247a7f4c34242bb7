// The feed every count passes through on its way to the watches and the history: the
// H.Z.N.P. list keeps frozen counts out, whichever way they came.
#include "core/CountFeed.h"
#include "core/ZoneTable.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

QList<std::pair<QString, int>> namesAndCounts(const QSignalSpy& spy, CountSource source)
{
    QList<std::pair<QString, int>> seen;
    for (const QList<QVariant>& signal : spy) {
        if (signal.at(1).value<CountSource>() != source) {
            continue;
        }
        for (const ZoneCount& count : signal.at(0).value<QList<ZoneCount>>()) {
            seen.append({count.name, count.players});
        }
    }
    return seen;
}

ZoneRecord zoneNamed(const QString& address, const QString& name)
{
    ZoneRecord zone;
    zone.address = address;
    zone.port = 5000;
    zone.name = name;
    return zone;
}

} // namespace

TEST(CountFeed, TheFrozenListKeepsCountsOutOfDownloadsAndPingsAlike)
{
    ZoneTable zones;
    zones.append(zoneNamed(u"10.0.0.1"_s, u"Trench Wars"_s));
    zones.append(zoneNamed(u"10.0.0.2"_s, u"Alpha"_s));
    // A name is listed when the list holds it whole, in any letter case.
    QString frozen = u"trench wars, beta"_s;
    CountFeed feed(zones, [&] { return frozen; });
    QSignalSpy seen(&feed, &CountFeed::countsSeen);

    feed.downloadCounts({{u"10.0.0.1"_s, 5000, u"Trench Wars"_s, 40}, {u"10.0.0.2"_s, 5000, u"Alpha"_s, 7}});
    // Named as the list names the zone; a zone gone from the list is let go.
    feed.pingAnswered(u"10.0.0.2"_s, 5000, 8);
    feed.pingAnswered(u"10.0.0.1"_s, 5000, 41);
    feed.pingAnswered(u"10.0.0.9"_s, 5000, 3);
    EXPECT_EQ(namesAndCounts(seen, CountSource::Download), (QList<std::pair<QString, int>>{{u"Alpha"_s, 7}}));
    EXPECT_EQ(namesAndCounts(seen, CountSource::Ping), (QList<std::pair<QString, int>>{{u"Alpha"_s, 8}}));

    // The list as it is at the moment: thawed, the zone's counts come through.
    frozen.clear();
    seen.clear();
    feed.downloadCounts({{u"10.0.0.1"_s, 5000, u"Trench Wars"_s, 42}});
    feed.pingAnswered(u"10.0.0.1"_s, 5000, 43);
    EXPECT_EQ(namesAndCounts(seen, CountSource::Download), (QList<std::pair<QString, int>>{{u"Trench Wars"_s, 42}}));
    EXPECT_EQ(namesAndCounts(seen, CountSource::Ping), (QList<std::pair<QString, int>>{{u"Trench Wars"_s, 43}}));
}
