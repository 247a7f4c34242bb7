#include "history/ClockEra.h"

#include "history/HistoryStatement.h"

#include <algorithm>

namespace zonarium {

namespace {

// At most one row in era; era_day holds the UTC days an unsettled era has seen counts on.
const char* const EraTables = R"(
CREATE TABLE IF NOT EXISTS era(start INTEGER NOT NULL, reference INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS era_day(day INTEGER PRIMARY KEY);
)";

int done(int rc)
{
    return rc == SQLITE_ROW || rc == SQLITE_OK ? SQLITE_DONE : rc;
}

} // namespace

int ClockEra::referenceHour(qint64 nowHour, qint64& reference)
{
    reference = nowHour;
    if (sqlite3_exec(m_db, EraTables, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return sqlite3_extended_errcode(m_db);
    }
    HistoryStatement read(m_db, "SELECT start, reference FROM era");
    if (!read.ok()) {
        return sqlite3_extended_errcode(m_db);
    }
    int rc = read.step();
    std::optional<std::pair<qint64, qint64>> era;
    if (rc == SQLITE_ROW) {
        era = {read.integer(0), read.integer(1)};
    }
    read.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return rc;
    }
    // Back before the era began: the clock was wrong, and what it wrote stays as it is.
    if (era && nowHour < era->first) {
        era.reset();
        if ((rc = forget()) != SQLITE_DONE) {
            return rc;
        }
    }
    if (!era) {
        rc = SQLITE_DONE;
        const std::optional<qint64> newest = newestHourUpTo(nowHour, rc);
        if (!newest || nowHour - *newest <= JumpHours) {
            return rc;
        }
        HistoryStatement begin(m_db, "INSERT INTO era(start, reference) VALUES(?1, ?2)");
        reference = *newest;
        return begin.ok() ? begin.bind(1, nowHour).bind(2, *newest).run()
                          : sqlite3_extended_errcode(m_db);
    }
    qint64 days = 0;
    if ((rc = countDays(std::max(era->first, nowHour - WindowDays * 24), nowHour, days)) !=
        SQLITE_DONE) {
        return rc;
    }
    if (days >= SettledDays) {
        return forget();
    }
    reference = era->second;
    return SQLITE_DONE;
}

std::optional<qint64> ClockEra::newestHourUpTo(qint64 hour, int& rc)
{
    // Raw rows first (keyed by hour, so this is one look-up); when every raw row is folded, the
    // last hour each zone was seen.
    for (const char* sql :
         {"SELECT hour FROM recent WHERE hour <= ?1 ORDER BY hour DESC LIMIT 1",
          "SELECT max(last_hour) FROM zone WHERE last_hour > 0 AND last_hour <= ?1"}) {
        HistoryStatement newest(m_db, sql);
        if (!newest.ok()) {
            rc = sqlite3_extended_errcode(m_db);
            return std::nullopt;
        }
        newest.bind(1, hour);
        rc = newest.step();
        if (rc == SQLITE_ROW && sqlite3_column_type(newest.stmt, 0) != SQLITE_NULL) {
            const qint64 found = newest.integer(0);
            newest.reset();
            rc = SQLITE_DONE;
            return found;
        }
        newest.reset();
        if ((rc = done(rc)) != SQLITE_DONE) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Notes the days from fromHour to nowHour that hold raw rows (they are folded in time, the
// days noted are not), then counts the noted days in that span.
int ClockEra::countDays(qint64 fromHour, qint64 nowHour, qint64& days)
{
    HistoryStatement next(
        m_db, "SELECT hour FROM recent WHERE hour >= ?1 AND hour <= ?2 ORDER BY hour LIMIT 1");
    HistoryStatement note(m_db, "INSERT OR IGNORE INTO era_day(day) VALUES(?1)");
    HistoryStatement count(m_db, "SELECT count(*) FROM era_day WHERE day >= ?1 AND day <= ?2");
    if (!next.ok() || !note.ok() || !count.ok()) {
        return sqlite3_extended_errcode(m_db);
    }
    int rc = SQLITE_DONE;
    for (qint64 hour = fromHour; rc == SQLITE_DONE;) {
        next.bind(1, hour).bind(2, nowHour);
        if ((rc = next.step()) != SQLITE_ROW) {
            next.reset();
            break;
        }
        const qint64 day = next.integer(0) / 24;
        next.reset();
        rc = note.bind(1, day).run();
        hour = (day + 1) * 24;
    }
    if ((rc = done(rc)) != SQLITE_DONE) {
        return rc;
    }
    count.bind(1, fromHour / 24).bind(2, nowHour / 24);
    rc = count.step();
    days = count.integer(0);
    count.reset();
    return done(rc);
}

int ClockEra::forget()
{
    return sqlite3_exec(m_db, "DELETE FROM era; DELETE FROM era_day", nullptr, nullptr, nullptr) ==
                   SQLITE_OK
               ? SQLITE_DONE
               : sqlite3_extended_errcode(m_db);
}

} // namespace zonarium
