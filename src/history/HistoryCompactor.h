#pragma once

#include <QList>
#include <QtGlobal>

#include <limits>
#include <optional>

struct sqlite3;

namespace zonarium {

// Keeps the history file within its bounds, whatever the clock and the directory say. By age:
// raw hours older than RawDays become day rows, days older than YearDays go (counted back from
// ClockEra's reference hour, not blindly from now). By size: past the budget (the pages in use,
// of the file without its journal), the oldest raw hours are folded early, then the oldest days
// dropped, and last whole zones go, the least recently seen first; more zones than the budget
// allows go the same way. Each step is a run of short transactions, so the journal stays small,
// and the pages freed beyond a modest reserve are given back to the file system.
class HistoryCompactor final
{
public:
    static constexpr int RawDays = 7;
    static constexpr int YearDays = 365;
    static constexpr qint64 DefaultBudget = 192LL * 1024 * 1024;

    explicit HistoryCompactor(qint64 budget = DefaultBudget) : m_budget(budget) {}

    qint64 budget() const { return m_budget; }
    void setBudget(qint64 bytes) { m_budget = bytes; }
    // The most zones kept: about 3 KB each of the budget.
    qint64 maxZones() const { return m_budget / 3072; }

    // Readies a file just opened for writing: freed pages can be given back (an older file is
    // converted once, by a VACUUM) and the journal is cut back after a large write.
    void adopt(sqlite3* db);
    // More pages in use than the budget allows, or more zones: compact() is due.
    bool overBudget(sqlite3* db);
    void zoneAdded()
    {
        if (m_zoneCount >= 0) {
            ++m_zoneCount;
        }
    }
    void forgetZoneCount() { m_zoneCount = -1; }

    // SQLITE_DONE, or the code of the statement that failed (its transaction left open for the
    // caller to roll back; the steps before it are kept).
    int compact(sqlite3* db, qint64 nowHour);
    // The last compact() removed zones: their ids may go to other zones.
    bool removedZones() const { return m_removedZones; }

private:
    bool ok() const;
    void check(int rc);
    bool exec(const char* sql);
    template <typename Body> void transaction(Body body);
    qint64 pragma(const char* sql);
    qint64 dataBytes();
    qint64 zoneCount();
    QList<qint64> zoneIds();
    std::optional<qint64> firstRawHour(qint64 from, qint64 to, bool newest = false);
    QList<qint64> rawHours(qint64 from, qint64 to);
    void fold(const QList<qint64>& hours);
    void foldEarly(qint64 from, qint64 to, qint64 target);
    void dropDays(qint64 beforeDay);
    std::optional<qint64> oldestDay();
    void evict(qint64 zones);
    void keepWithinBudget(qint64 reference, qint64 nowHour);
    void removeEmptyZones();
    void giveBackPages();

    sqlite3* m_db = nullptr;
    qint64 m_budget;
    int m_rc = 0;            // of the first statement that failed in compact()
    qint64 m_zoneCount = -1; // unknown
    bool m_removedZones = false;
    // Day rows before this day are gone: dropping by age runs once a day, not every hour.
    qint64 m_droppedBefore = std::numeric_limits<qint64>::min();
};

} // namespace zonarium
