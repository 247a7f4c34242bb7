// Feeds the history's readers a file whose rows hold arbitrary bytes, as a damaged or hostile
// history.sqlite might: the input is split into an hour's raw row and a day's hourly row, put
// in the recent past and beyond the week, then every query and a fold run over them. Nothing
// may crash, and the counts given back stay within what the file can hold.
#include "FuzzSupport.h"

#include "history/ZoneHistory.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime Now(QDate(2026, 12, 12), QTime(21, 30), Qt::UTC);

void putRow(sqlite3* db, const char* sql, qint64 key, QByteArrayView blob)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, key);
    sqlite3_bind_blob(stmt, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    // One file for the whole run, its rows put anew for each input: opening a file per input
    // would leave the fuzzer a few runs a second.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(u"history.sqlite"_s);
        ZoneHistory writer(file);
        fuzz::Require(writer.record({ZoneCount{u"10.0.0.1"_s, 5000, u"Alpha"_s, 3}}, Now).isEmpty());
        return file;
    }();
    static ZoneHistory history(path);
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &opened);
        sqlite3_exec(opened, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        return opened;
    }();

    const QByteArrayView input = fuzz::InputBytes(data, size);
    const qsizetype split = input.isEmpty() ? 0 : static_cast<quint8>(input[0]) % (input.size());
    const QByteArrayView hourBytes = input.sliced(0, split);
    const QByteArrayView dayBytes = input.sliced(split);
    sqlite3_exec(db, "DELETE FROM recent; DELETE FROM day", nullptr, nullptr, nullptr);
    const qint64 hour = Now.toSecsSinceEpoch() / 3600;
    const qint64 day = hour / 24;
    for (const qint64 at : {hour - 2, hour - 8 * 24}) {
        putRow(db, "INSERT OR REPLACE INTO recent(hour, zone, minutes) VALUES(?1, 1, ?2)", at, hourBytes);
    }
    for (const qint64 at : {day - 1, day - 9, day - 400}) {
        putRow(db, "INSERT OR REPLACE INTO day(zone, day, hours) VALUES(1, ?1, ?2)", at, dayBytes);
    }

    for (const HistoryPoint& point : history.lastDay(u"10.0.0.1"_s, 5000, Now)) {
        fuzz::Require(point.players >= 0 && point.players <= MaxPlayerCount);
    }
    const auto checkHours = [&] {
        for (const HistoryHour& row : history.hours(u"10.0.0.1"_s, 5000, Now.addDays(-30), Now)) {
            fuzz::Require(row.samples > 0 && row.minimum >= 0 && row.maximum <= 0xFFFF);
        }
    };
    checkHours();
    busiestLine(history.weekHours(u"10.0.0.1"_s, 5000, QTimeZone::utc()));
    history.compact(Now);
    checkHours();
    return 0;
}
