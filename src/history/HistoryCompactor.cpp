#include "history/HistoryCompactor.h"

#include "history/ClockEra.h"
#include "history/HistoryRows.h"
#include "history/HistoryStatement.h"

#include <QMap>

#include <algorithm>

namespace zonarium {

namespace {

// What a raw hour row and a day row take in the file, with their key and the page's own
// bookkeeping: a guess of how much to fold or drop before measuring again.
constexpr qint64 RawRowBytes = 140;
constexpr qint64 DayRowBytes = 215;
// Zones whose rows one transaction folds or drops: its journal stays a few MB.
constexpr int ChunkZones = 2048;
// The raw hours of the last day before the reference hour stay raw: the 24-hour plot's.
constexpr int KeptRawHours = 24;
constexpr int VacuumStepPages = 2048;
constexpr qint64 Forever = std::numeric_limits<qint64>::max();

// Ranges of zone ids of ChunkZones zones at most, together covering every id.
QList<std::pair<qint64, qint64>> zoneRanges(const QList<qint64>& ids)
{
    QList<std::pair<qint64, qint64>> ranges;
    qint64 low = std::numeric_limits<qint64>::min();
    for (qsizetype end = ChunkZones; end < ids.size(); end += ChunkZones) {
        ranges.append({low, ids[end - 1]});
        low = ids[end - 1] + 1;
    }
    ranges.append({low, Forever});
    return ranges;
}

} // namespace

void HistoryCompactor::adopt(sqlite3* db)
{
    m_db = db;
    m_zoneCount = -1;
    m_droppedBefore = std::numeric_limits<qint64>::min();
    // The journal is cut back to this once written out, however large one write made it.
    sqlite3_exec(db, "PRAGMA journal_size_limit=16777216", nullptr, nullptr, nullptr);
    HistoryStatement mode(db, "PRAGMA auto_vacuum");
    const bool incremental = mode.ok() && mode.step() == SQLITE_ROW && mode.integer(0) == 2;
    mode.reset();
    // Only a VACUUM turns it on for a file that has tables: once, for a file of an older
    // Zonarium (and a new file, cheaply). One that fails (a full disk) is tried at the next start.
    if (!incremental && sqlite3_exec(db, "PRAGMA auto_vacuum=INCREMENTAL; VACUUM", nullptr, nullptr,
                                     nullptr) == SQLITE_OK) {
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
}

bool HistoryCompactor::overBudget(sqlite3* db)
{
    m_db = db;
    m_rc = SQLITE_DONE;
    return dataBytes() > m_budget || zoneCount() > maxZones();
}

int HistoryCompactor::compact(sqlite3* db, qint64 nowHour)
{
    m_db = db;
    m_rc = SQLITE_DONE;
    m_removedZones = false;
    qint64 reference = nowHour;
    transaction([&] { check(ClockEra(m_db).referenceHour(nowHour, reference)); });
    // By age: the week's raw hours and the year's days, counted back from the reference hour.
    // Each step is skipped after a failure, whose message stays the connection's last.
    fold(rawHours(0, reference - RawDays * 24));
    const qint64 keptFrom = reference / 24 - YearDays;
    if (ok() && keptFrom != m_droppedBefore) {
        dropDays(keptFrom);
        m_droppedBefore = ok() ? keptFrom : m_droppedBefore;
    }
    if (ok()) {
        keepWithinBudget(reference, nowHour);
    }
    if (ok()) {
        removeEmptyZones();
    }
    if (ok()) {
        giveBackPages();
    }
    m_zoneCount = -1;
    return m_rc;
}

bool HistoryCompactor::ok() const
{
    return m_rc == SQLITE_DONE;
}

void HistoryCompactor::check(int rc)
{
    if (ok() && rc != SQLITE_DONE && rc != SQLITE_ROW && rc != SQLITE_OK) {
        m_rc = rc;
    }
}

bool HistoryCompactor::exec(const char* sql)
{
    if (ok() && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_rc = sqlite3_extended_errcode(m_db);
    }
    return ok();
}

template <typename Body> void HistoryCompactor::transaction(Body body)
{
    if (exec("BEGIN IMMEDIATE")) {
        body();
        exec("COMMIT");
    }
}

qint64 HistoryCompactor::pragma(const char* sql)
{
    if (!ok()) {
        return 0;
    }
    HistoryStatement read(m_db, sql);
    const int rc = read.ok() ? read.step() : sqlite3_extended_errcode(m_db);
    check(rc);
    return rc == SQLITE_ROW ? read.integer(0) : 0;
}

qint64 HistoryCompactor::dataBytes()
{
    return (pragma("PRAGMA page_count") - pragma("PRAGMA freelist_count")) *
           pragma("PRAGMA page_size");
}

qint64 HistoryCompactor::zoneCount()
{
    if (m_zoneCount < 0) {
        m_zoneCount = pragma("SELECT count(*) FROM zone");
    }
    return m_zoneCount;
}

QList<qint64> HistoryCompactor::zoneIds()
{
    QList<qint64> ids;
    if (!ok()) {
        return ids;
    }
    HistoryStatement zones(m_db, "SELECT id FROM zone ORDER BY id");
    int rc = zones.ok() ? SQLITE_ROW : sqlite3_extended_errcode(m_db);
    while (rc == SQLITE_ROW && (rc = zones.step()) == SQLITE_ROW) {
        ids.append(zones.integer(0));
    }
    check(rc);
    return ids;
}

// The first (or the last) hour in [from, to) that holds raw rows.
std::optional<qint64> HistoryCompactor::firstRawHour(qint64 from, qint64 to, bool newest)
{
    if (!ok()) {
        return std::nullopt;
    }
    HistoryStatement find(
        m_db,
        newest ? "SELECT hour FROM recent WHERE hour >= ?1 AND hour < ?2 ORDER BY hour DESC LIMIT 1"
               : "SELECT hour FROM recent WHERE hour >= ?1 AND hour < ?2 ORDER BY hour LIMIT 1");
    const int rc =
        find.ok() ? find.bind(1, from).bind(2, to).step() : sqlite3_extended_errcode(m_db);
    check(rc);
    return rc == SQLITE_ROW ? std::optional<qint64>(find.integer(0)) : std::nullopt;
}

// Every hour in [from, to) that holds raw rows, oldest first: one look-up each.
QList<qint64> HistoryCompactor::rawHours(qint64 from, qint64 to)
{
    QList<qint64> hours;
    while (ok() && from < to) {
        const std::optional<qint64> hour = firstRawHour(from, to);
        if (!hour) {
            break;
        }
        hours.append(*hour);
        from = *hour + 1;
    }
    return hours;
}

// The raw rows of these hours become day rows, by zone and UTC day; a chunk of zones at a time.
void HistoryCompactor::fold(const QList<qint64>& hours)
{
    if (!ok() || hours.isEmpty()) {
        return;
    }
    HistoryStatement read(
        m_db, "SELECT zone, minutes FROM recent WHERE hour = ?1 AND zone BETWEEN ?2 AND ?3");
    HistoryStatement readDay(m_db, "SELECT hours FROM day WHERE zone = ?1 AND day = ?2");
    HistoryStatement writeDay(m_db,
                              "INSERT OR REPLACE INTO day(zone, day, hours) VALUES(?1, ?2, ?3)");
    HistoryStatement drop(m_db, "DELETE FROM recent WHERE hour = ?1 AND zone BETWEEN ?2 AND ?3");
    if (!read.ok() || !readDay.ok() || !writeDay.ok() || !drop.ok()) {
        check(sqlite3_extended_errcode(m_db));
        return;
    }
    for (const auto& range : zoneRanges(zoneIds())) {
        const qint64 low = range.first;
        const qint64 high = range.second;
        transaction([&] {
            QMap<std::pair<qint64, qint64>, DayCells> days;
            int rc = SQLITE_DONE;
            for (auto hour = hours.cbegin(); rc == SQLITE_DONE && hour != hours.cend(); ++hour) {
                read.bind(1, *hour).bind(2, low).bind(3, high);
                while ((rc = read.step()) == SQLITE_ROW) {
                    days[{read.integer(0), *hour / 24}][*hour % 24].merge(
                        foldHour(read.minutes(1)));
                }
                read.reset();
            }
            for (auto day = days.begin(); rc == SQLITE_DONE && day != days.end(); ++day) {
                const auto [zone, dayNumber] = day.key();
                readDay.bind(1, zone).bind(2, dayNumber);
                if ((rc = readDay.step()) == SQLITE_ROW) {
                    DayCells cells = readDay.day(0);
                    for (int hour = 0; hour < 24; ++hour) {
                        cells[hour].merge((*day)[hour]);
                    }
                    *day = cells;
                    rc = SQLITE_DONE;
                }
                readDay.reset();
                if (rc == SQLITE_DONE) {
                    rc = writeDay.bind(1, zone).bind(2, dayNumber).bind(3, encodeDay(*day)).run();
                }
            }
            for (auto hour = hours.cbegin(); rc == SQLITE_DONE && hour != hours.cend(); ++hour) {
                rc = drop.bind(1, *hour).bind(2, low).bind(3, high).run();
            }
            check(rc);
        });
        if (!ok()) {
            return;
        }
    }
}

// Folds the oldest raw hours of [from, to) until the pages in use come down to target.
void HistoryCompactor::foldEarly(qint64 from, qint64 to, qint64 target)
{
    while (ok() && dataBytes() > target) {
        const QList<qint64> hours = rawHours(from, to);
        if (hours.isEmpty()) {
            return;
        }
        HistoryStatement rows(m_db, "SELECT count(*) FROM recent WHERE hour = ?1");
        const qint64 excess = dataBytes() - target;
        qint64 freed = 0;
        qsizetype taken = 0;
        while (ok() && rows.ok() && taken < hours.size() && freed < excess) {
            check(rows.bind(1, hours[taken++]).step());
            freed += rows.integer(0) * RawRowBytes;
            rows.reset();
        }
        fold(hours.first(std::max<qsizetype>(taken, 1)));
        from = hours[std::max<qsizetype>(taken, 1) - 1] + 1;
    }
}

void HistoryCompactor::dropDays(qint64 beforeDay)
{
    const QList<qint64> ids = zoneIds();
    HistoryStatement drop(m_db, "DELETE FROM day WHERE zone = ?1 AND day < ?2");
    if (!drop.ok()) {
        check(sqlite3_extended_errcode(m_db));
    }
    for (qsizetype start = 0; ok() && start < ids.size(); start += ChunkZones) {
        transaction([&] {
            for (qsizetype i = start;
                 ok() && i < std::min<qsizetype>(ids.size(), start + ChunkZones); ++i) {
                check(drop.bind(1, ids[i]).bind(2, beforeDay).run());
            }
        });
    }
}

std::optional<qint64> HistoryCompactor::oldestDay()
{
    std::optional<qint64> oldest;
    HistoryStatement first(m_db, "SELECT day FROM day WHERE zone = ?1 ORDER BY day LIMIT 1");
    if (!first.ok()) {
        check(sqlite3_extended_errcode(m_db));
        return oldest;
    }
    for (const qint64 id : zoneIds()) {
        const int rc = first.bind(1, id).step();
        if (rc == SQLITE_ROW) {
            oldest = std::min(oldest.value_or(Forever), first.integer(0));
        }
        first.reset();
        check(rc);
    }
    return oldest;
}

// Removes whole zones with every row they have: the least recently seen first, and of those
// seen in the same hour the last added (a list that names new zones at every download).
void HistoryCompactor::evict(qint64 zones)
{
    HistoryStatement drops[] = {
        {m_db, "DELETE FROM day WHERE zone IN (SELECT id FROM zone ORDER BY last_hour, id DESC "
               "LIMIT ?1)"},
        {m_db, "DELETE FROM recent WHERE zone IN (SELECT id FROM zone ORDER BY last_hour, id DESC "
               "LIMIT ?1)"},
        {m_db,
         "DELETE FROM zone WHERE id IN (SELECT id FROM zone ORDER BY last_hour, id DESC LIMIT ?1)"},
    };
    // Four chunks at a time: each round looks through every raw row once.
    while (ok() && zones > 0) {
        const qint64 now = std::min<qint64>(zones, 4 * ChunkZones);
        transaction([&] {
            for (HistoryStatement& drop : drops) {
                check(drop.ok() ? drop.bind(1, now).run() : sqlite3_extended_errcode(m_db));
            }
        });
        const qint64 removed = ok() ? sqlite3_changes64(m_db) : 0;
        m_removedZones = m_removedZones || removed > 0;
        m_zoneCount = -1;
        if (removed == 0) {
            return;
        }
        zones -= removed;
    }
}

void HistoryCompactor::keepWithinBudget(qint64 reference, qint64 nowHour)
{
    const qint64 most = maxZones();
    if (ok() && zoneCount() > most) {
        evict(zoneCount() - (most - most / 8));
    }
    if (!ok() || dataBytes() <= m_budget) {
        return;
    }
    // Brought a little below the budget, so that the next batches do not set it off again.
    const qint64 target = m_budget - m_budget / 16;
    // Minutes first, oldest first, but never the last day's before the reference hour nor,
    // while the clock is held back, the last day's before the newest stored hour.
    foldEarly(0, reference - KeptRawHours + 1, target);
    if (const auto newest = firstRawHour(reference + 1, nowHour + 1, true)) {
        foldEarly(reference + 1, *newest - KeptRawHours + 1, target);
    }
    // What a clock ahead wrote beyond now is folded too, but no day of it dropped.
    foldEarly(nowHour + 1, Forever, target);
    // Then the oldest days, up to the reference hour's.
    while (ok() && dataBytes() > target) {
        const std::optional<qint64> oldest = oldestDay();
        if (!oldest || *oldest >= reference / 24) {
            break;
        }
        const qint64 perDay = std::max<qint64>(1, zoneCount()) * DayRowBytes;
        dropDays(std::min(reference / 24, *oldest + 1 + (dataBytes() - target) / perDay));
    }
    // More zones than the budget holds even so: whole zones go.
    while (ok() && dataBytes() > target && zoneCount() > 0) {
        const qint64 perZone = std::max<qint64>(1, dataBytes() / zoneCount());
        evict(std::max<qint64>(1, (dataBytes() - target) / perZone));
    }
}

// Zones with no raw row and no day row left; a zone's raw rows are never after its last_hour.
void HistoryCompactor::removeEmptyZones()
{
    const qint64 oldestRaw = firstRawHour(0, Forever).value_or(Forever);
    transaction([&] {
        HistoryStatement drop(m_db, "DELETE FROM zone WHERE last_hour < ?1 AND NOT EXISTS (SELECT "
                                    "1 FROM day WHERE zone = id)");
        check(drop.ok() ? drop.bind(1, oldestRaw).run() : sqlite3_extended_errcode(m_db));
        m_removedZones = m_removedZones || (ok() && sqlite3_changes64(m_db) > 0);
    });
}

// Gives freed pages back to the file system beyond a reserve (a sixteenth of the budget) kept
// for the next hours' rows: reusing a page is cheaper than growing the file again.
void HistoryCompactor::giveBackPages()
{
    const qint64 pageSize = std::max<qint64>(1, pragma("PRAGMA page_size"));
    const qint64 reserve = m_budget / 16 / pageSize;
    qint64 free = pragma("PRAGMA freelist_count");
    const qint64 before = free;
    while (ok() && free > reserve) {
        const qint64 pages = std::min<qint64>(free - reserve, VacuumStepPages);
        exec(
            QByteArray("PRAGMA incremental_vacuum(" + QByteArray::number(pages) + ')').constData());
        const qint64 left = pragma("PRAGMA freelist_count");
        if (left >= free) {
            break;
        }
        free = left;
    }
    // The file only shrinks once the journal is written back into it; a reader in the way
    // (it waits 50 ms at most) leaves that to the next automatic checkpoint.
    if (ok() && free < before) {
        sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
}

} // namespace zonarium
