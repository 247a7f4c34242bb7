#pragma once

#include <QtGlobal>

#include <optional>

struct sqlite3;

namespace zonarium {

// Guards the history against a clock that jumped ahead (a dead RTC battery, a clock set by
// hand). A jump and a long absence look alike, a gap after the newest stored hour; only a
// jump is corrected later. So when now is far ahead of everything stored, the file notes that
// an era began at now's hour and folding keeps counting from the newest hour before the gap.
// The era is taken for true once it holds counts on SettledDays UTC days within WindowDays,
// and given up when the clock goes back before its start. Hours are seconds since the epoch
// / 3600, as in the file.
class ClockEra final
{
public:
    // A gap of more than this after the newest stored hour begins an era.
    static constexpr int JumpHours = 24;
    static constexpr int SettledDays = 7;
    // Only days this close to now count: a clock that jumps years ahead for a few hours never
    // settles an era on the days that came before the jump.
    static constexpr int WindowDays = 28;

    explicit ClockEra(sqlite3* db) : m_db(db) {}

    // The hour from which the week of raw samples and the year of day rows are counted back:
    // nowHour, or the newest stored hour before the gap while an era is not yet settled. Runs
    // inside the caller's transaction; SQLITE_DONE, or the code of the statement that failed.
    int referenceHour(qint64 nowHour, qint64& reference);

private:
    // The newest hour stored at or before hour.
    std::optional<qint64> newestHourUpTo(qint64 hour, int& rc);
    int countDays(qint64 fromHour, qint64 nowHour, qint64& days);
    int forget();

    sqlite3* m_db;
};

} // namespace zonarium
