#include "history/ZoneHistory.h"

#include "core/ZoneText.h"
#include "history/HistoryRows.h"
#include "history/HistoryStatement.h"
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr qint64 SecondsPerDay = 86400;
constexpr int BusyTimeoutMs = 50;
QString zoneKey(const QString& address, quint16 port)
{
    return address + u':' + QString::number(port);
}

// The database and its journal files, readable by the player alone: which zones were looked
// at, and when the program ran, are nobody else's business.
bool narrowHistoryFiles(const QString& path)
{
    bool narrowed = true;
    for (const auto* suffix : {"", "-wal", "-shm", "-journal"}) {
        narrowed = narrowToOwner(path + QLatin1StringView(suffix)) && narrowed;
    }
    return narrowed;
}

// The path with the links in its folders resolved: SQLite, told to follow no link, refuses a
// path with any link in it, and a home folder reached through one is common.
QString withResolvedFolder(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : folder + u'/' + file.fileName();
}

// A path as the path part of an SQLite URI: '%', '?' and '#' would end or change it.
QByteArray sqliteUriPath(const QString& path)
{
    return QFile::encodeName(path).toPercentEncoding("/");
}

qint64 minuteOf(const QDateTime& time)
{
    return time.toSecsSinceEpoch() / 60;
}

const char* const Schema = R"(
CREATE TABLE IF NOT EXISTS zone(
    id INTEGER PRIMARY KEY, address TEXT NOT NULL, port INTEGER NOT NULL, name TEXT NOT NULL,
    last_hour INTEGER NOT NULL DEFAULT 0, UNIQUE(address, port));
CREATE TABLE IF NOT EXISTS recent(
    hour INTEGER NOT NULL, zone INTEGER NOT NULL, minutes BLOB NOT NULL,
    PRIMARY KEY(hour, zone)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS day(
    zone INTEGER NOT NULL, day INTEGER NOT NULL, hours BLOB NOT NULL,
    PRIMARY KEY(zone, day)) WITHOUT ROWID;
)";

} // namespace

QString historyFilePath(const QString& portableSettingsFile)
{
    if (!portableSettingsFile.isEmpty()) {
        return QFileInfo(portableSettingsFile).absoluteDir().filePath(u"history.sqlite"_s);
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/Zonarium/history.sqlite"_s;
}

ZoneHistory::ZoneHistory(QString path, Access access)
    : m_path(std::move(path))
    , m_access(access)
{
    if (access == Access::ReadOnly) {
        openReadOnly();
    } else {
        open();
    }
}

ZoneHistory::~ZoneHistory()
{
    close();
}

void ZoneHistory::close()
{
    m_findZone = m_addZone = m_renameZone = m_touchZone = m_readHour = m_writeHour = nullptr;
    m_statements.clear();
    m_zones.clear();
    m_hourRows.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool ZoneHistory::exec(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens the file as it is; a file SQLite does not take for a database, or whose schema is
// unreadable or newer, is set aside and a new one started.
void ZoneHistory::open()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // The default folder is Zonarium's own; beside a portable settings file it is the player's.
    const bool ownFolder = folder == QFileInfo(historyFilePath()).absolutePath();
    if (!(ownFolder ? preparePrivateFolder(folder) : QDir().mkpath(folder))) {
        m_openMessage = u"Zone history is off: its folder %1 cannot be made ready."_s.arg(folder);
        return;
    }
    m_path = withResolvedFolder(m_path);
    if (isSymbolicLink(m_path)) {
        m_openMessage =
            u"Zone history is off: %1 is a symbolic link, which is not followed."_s.arg(m_path);
        return;
    }
    openFresh();
    if (m_db) {
        return;
    }
    const QString reason = m_openMessage;
    m_openMessage.clear();
    // A file another program holds locked is left alone, and so is anything put in its place
    // that is not a plain file; anything else is worth less than a working history.
    const int code = m_openCode & 0xFF;
    if (QFileInfo(m_path).isFile() && !isSymbolicLink(m_path) && code != SQLITE_BUSY &&
        code != SQLITE_LOCKED) {
        setAside(reason);
    } else {
        m_openMessage = u"Zone history is off: %1 cannot be opened (%2)."_s.arg(m_path, reason);
    }
}

void ZoneHistory::openReadOnly()
{
    m_path = withResolvedFolder(m_path);
    if (!QFileInfo::exists(m_path)) {
        return;
    }
    // Strictly a reader: the file opened read-only, never checkpointed, never a journal removed
    // at close, so the writer's journal is safe whoever else has the file open. With no journal
    // beside it no writer is at work, and the file is read as it is, creating nothing.
    const bool writerAtWork = QFileInfo::exists(m_path + u"-wal"_s);
    const QByteArray uri = "file:" + sqliteUriPath(m_path) + (writerAtWork ? "" : "?immutable=1");
    int rc =
        sqlite3_open_v2(uri.constData(), &m_db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Statement version(m_db, "PRAGMA user_version");
        if (version.ok() && version.step() == SQLITE_ROW && version.integer(0) == SchemaVersion) {
            version.reset();
            if (prepareAll()) {
                return;
            }
        }
    }
    m_openMessage = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
    close();
}

// One attempt; on failure m_db is null and m_openMessage holds the reason.
void ZoneHistory::openFresh()
{
    const QByteArray name = QFile::encodeName(m_path);
    int rc =
        sqlite3_open_v2(name.constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Before the first statement, which opens the journal files: SQLite gives those the mode
    // of the database file.
    if (rc == SQLITE_OK && !narrowHistoryFiles(m_path)) {
        m_openCode = SQLITE_PERM;
        m_openMessage = u"its files cannot be made private"_s;
        close();
        return;
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        sqlite3_extended_result_codes(m_db, 1);
        Statement version(m_db, "PRAGMA user_version");
        rc = version.ok() ? version.step() : sqlite3_errcode(m_db);
        const qint64 found = rc == SQLITE_ROW ? version.integer(0) : -1;
        version.reset();
        if (rc == SQLITE_ROW && found > SchemaVersion) {
            m_openCode = SQLITE_ERROR;
            m_openMessage = u"written by a newer Zonarium"_s;
            close();
            return;
        }
        // A new file gets its tables; a known one is only read, which keeps start-up cheap.
        if (rc == SQLITE_ROW && exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
            (found == SchemaVersion || (exec(Schema) && exec("PRAGMA user_version=1"))) && prepareAll()) {
            applyBounds();
            return;
        }
    }
    m_openCode = m_db ? sqlite3_extended_errcode(m_db) : rc;
    m_openMessage = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    close();
}

bool ZoneHistory::prepareAll()
{
    const auto add = [&](const char* sql) {
        m_statements.push_back(std::make_unique<Statement>(m_db, sql));
        return m_statements.back()->ok() ? m_statements.back().get() : nullptr;
    };
    m_findZone = add("SELECT id, name FROM zone WHERE address = ?1 AND port = ?2");
    m_addZone = add("INSERT INTO zone(address, port, name) VALUES(?1, ?2, ?3)");
    m_renameZone = add("UPDATE zone SET name = ?2 WHERE id = ?1");
    // The latest hour seen, even once a clock that ran ahead is put right: no raw row of the
    // zone is ever after it.
    m_touchZone = add("UPDATE zone SET last_hour = max(last_hour, ?2) WHERE id = ?1");
    m_readHour = add("SELECT minutes FROM recent WHERE hour = ?1 AND zone = ?2");
    m_writeHour = add("INSERT OR REPLACE INTO recent(hour, zone, minutes) VALUES(?1, ?2, ?3)");
    return m_findZone && m_addZone && m_renameZone && m_touchZone && m_readHour && m_writeHour;
}

// For a file just opened for writing (see HistoryCompactor::adopt()); what fails here is
// tried again at the next start, the file works all the same.
void ZoneHistory::applyBounds()
{
    m_compactor.adopt(m_db);
}

void ZoneHistory::setAside(const QString& reason)
{
    close();
    const QString aside =
        m_path + u".corrupt-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    const bool moved = QFile::rename(m_path, aside);
    m_restarts += moved ? 1 : 0;
    narrowToOwner(aside);
    for (const auto* suffix : {"-wal", "-shm"}) {
        QFile::remove(m_path + QLatin1StringView(suffix));
    }
    if (!moved) {
        m_openMessage = u"Zone history is off: %1 cannot be opened (%2)."_s.arg(m_path, reason);
        return;
    }
    openFresh();
    if (!m_db) {
        m_openMessage = u"Zone history is off: %1 cannot be opened (%2)."_s.arg(m_path, m_openMessage);
        return;
    }
    m_openMessage = u"Zone history could not be read (%1); it starts again empty and the old file is kept as %2."_s
                        .arg(reason, QFileInfo(aside).fileName());
}

// After a failed statement: a corrupt file is set aside (and a new one started); anything
// else drops what was being written. Said once until a write succeeds again.
QString ZoneHistory::failed(int code, Work work)
{
    const QString reason = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
    if (m_db) {
        exec("ROLLBACK");
    }
    const int primary = code & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        setAside(reason);
        m_writeFailed = false;
        return m_openMessage;
    }
    if (m_writeFailed) {
        return {};
    }
    m_writeFailed = true;
    return work == Work::Saving
               ? u"Zone history could not save (%1); these player counts are dropped."_s.arg(reason)
               : u"Zone history could not fold its older counts (%1); it tries again later."_s.arg(reason);
}

std::optional<qint64> ZoneHistory::zoneId(const QString& address, quint16 port)
{
    if (!m_db) {
        return std::nullopt;
    }
    const auto known = m_zones.constFind(zoneKey(address, port));
    if (known != m_zones.cend()) {
        return known->id;
    }
    m_findZone->bind(1, address).bind(2, port);
    std::optional<qint64> id;
    if (m_findZone->step() == SQLITE_ROW) {
        id = m_findZone->integer(0);
        // A reader keeps no ids: the writer may fold a zone away and give its id to another.
        if (m_access == Access::ReadWrite) {
            m_zones.insert(zoneKey(address, port), ZoneRow{*id, m_findZone->text(1)});
        }
    }
    m_findZone->reset();
    return id;
}

// The zone's id, the zone added or renamed as needed; nullopt when that failed.
std::optional<qint64> ZoneHistory::zoneIdFor(const HistorySample& sample)
{
    if (const auto id = zoneId(sample.address, sample.port)) {
        ZoneRow& row = m_zones[zoneKey(sample.address, sample.port)];
        if (row.name != sample.name) {
            if (m_renameZone->bind(1, *id).bind(2, sample.name).run() != SQLITE_DONE) {
                return std::nullopt;
            }
            row.name = sample.name;
        }
        return id;
    }
    if (m_addZone->bind(1, sample.address).bind(2, sample.port).bind(3, sample.name).run() != SQLITE_DONE) {
        return std::nullopt;
    }
    const qint64 id = sqlite3_last_insert_rowid(m_db);
    m_compactor.zoneAdded();
    m_zones.insert(zoneKey(sample.address, sample.port), ZoneRow{id, sample.name});
    return id;
}

// The zone's raw samples of an hour; empty minutes when it has none.
MinuteCounts ZoneHistory::readHour(qint64 hour, qint64 zone)
{
    MinuteCounts minutes = emptyHour();
    m_readHour->bind(1, hour).bind(2, zone);
    if (m_readHour->step() == SQLITE_ROW) {
        minutes = m_readHour->minutes(0);
    }
    m_readHour->reset();
    return minutes;
}

QString ZoneHistory::record(const QList<HistorySample>& samples, const QDateTime& now)
{
    // A clock before 1970 has nothing to say worth keeping.
    if (!m_db || samples.isEmpty() || m_access == Access::ReadOnly || now.toSecsSinceEpoch() < 0) {
        return {};
    }
    const qint64 minute = minuteOf(now);
    if (minute / 60 != m_hourRowsHour) {
        m_hourRows.clear();
        m_hourRowsHour = minute / 60;
    }
    if (!exec("BEGIN IMMEDIATE")) {
        return failed(sqlite3_extended_errcode(m_db), Work::Saving);
    }
    for (const HistorySample& sample : samples) {
        const auto id = zoneIdFor(sample);
        int rc = id ? SQLITE_DONE : sqlite3_extended_errcode(m_db);
        if (id) {
            auto row = m_hourRows.find(*id);
            if (row == m_hourRows.end()) {
                // The zone's first count of the hour: when it was last seen is kept on the
                // zone, so that compact() need not look through every raw row.
                row = m_hourRows.insert(*id, readHour(m_hourRowsHour, *id));
                rc = m_touchZone->bind(1, *id).bind(2, m_hourRowsHour).run();
            }
            (*row)[minute % 60] = std::clamp(sample.players, 0, MaxPlayerCount);
            if (rc == SQLITE_DONE) {
                rc = m_writeHour->bind(1, m_hourRowsHour).bind(2, *id).bind(3, encodeHour(*row)).run();
            }
        }
        if (rc != SQLITE_DONE) {
            // What the rolled back transaction added is gone.
            m_zones.clear();
            m_hourRows.clear();
            m_compactor.forgetZoneCount();
            return failed(rc, Work::Saving);
        }
    }
    if (!exec("COMMIT")) {
        m_zones.clear();
        m_hourRows.clear();
        m_compactor.forgetZoneCount();
        return failed(sqlite3_extended_errcode(m_db), Work::Saving);
    }
    m_writeFailed = false;
    return {};
}

QString ZoneHistory::compact(const QDateTime& now)
{
    if (!m_db || m_access == Access::ReadOnly) {
        return {};
    }
    const int rc = m_compactor.compact(m_db, std::max<qint64>(0, now.toSecsSinceEpoch()) / 3600);
    // Raw rows may be folded; a zone removed may see its id given to another.
    m_hourRows.clear();
    if (rc != SQLITE_DONE || m_compactor.removedZones()) {
        m_zones.clear();
    }
    return rc == SQLITE_DONE ? QString() : failed(rc, Work::Folding);
}

bool ZoneHistory::overBudget()
{
    return m_db && m_access == Access::ReadWrite && m_compactor.overBudget(m_db);
}

QString ZoneHistory::compactIfDue(const QDateTime& now)
{
    const qint64 hour = now.toSecsSinceEpoch() / 3600;
    if (hour == m_compactedHour && !overBudget()) {
        return {};
    }
    m_compactedHour = hour;
    return compact(now);
}

QString ZoneHistory::clear()
{
    if (m_access == Access::ReadOnly) {
        return {};
    }
    close();
    const QString removeFailure = removeFiles(m_path);
    m_openMessage.clear();
    ++m_restarts;
    openFresh();
    if (!removeFailure.isEmpty() || !m_db) {
        return u"Zone history could not be cleared: %1 cannot be removed or made again."_s.arg(m_path);
    }
    return {};
}

QString ZoneHistory::removeFiles(const QString& path)
{
    bool removed = true;
    for (const auto* suffix : {"", "-wal", "-shm"}) {
        const QString file = path + QLatin1StringView(suffix);
        removed = (!QFileInfo::exists(file) || QFile::remove(file)) && removed;
    }
    return removed ? QString() : u"Zone history could not be cleared: %1 cannot be removed."_s.arg(path);
}

std::optional<HistoryZone> ZoneHistory::findZone(const QString& text)
{
    std::optional<HistoryZone> found;
    if (!m_db) {
        return found;
    }
    Statement zones(m_db, "SELECT address, port, name FROM zone");
    while (zones.step() == SQLITE_ROW) {
        // The file is as foreign as any other: its names are cleaned like a directory's.
        HistoryZone zone{cleanZoneText(zones.text(0)), static_cast<quint16>(zones.integer(1)),
                         cleanZoneText(zones.text(2))};
        if (zone.name.contains(text, Qt::CaseInsensitive) &&
            (!found || zone.name.compare(found->name, Qt::CaseInsensitive) < 0)) {
            found = std::move(zone);
        }
    }
    return found;
}

QList<HistoryPoint> ZoneHistory::lastDay(const QString& address, quint16 port, const QDateTime& now)
{
    QList<HistoryPoint> points;
    const auto id = zoneId(address, port);
    if (!id) {
        return points;
    }
    const qint64 last = minuteOf(now);
    const qint64 first = last - 24 * 60 + 1;
    for (qint64 hour = first / 60; hour <= last / 60; ++hour) {
        const MinuteCounts minutes = readHour(hour, *id);
        for (int minute = 0; minute < 60; ++minute) {
            const qint64 at = hour * 60 + minute;
            if (minutes[minute] >= 0 && at >= first && at <= last) {
                points.append(HistoryPoint{QDateTime::fromSecsSinceEpoch(at * 60, Qt::UTC), minutes[minute]});
            }
        }
    }
    return points;
}

QList<HistoryHour> ZoneHistory::hours(const QString& address, quint16 port, const QDateTime& from,
                                      const QDateTime& to)
{
    QList<HistoryHour> rows;
    const auto id = zoneId(address, port);
    if (!id) {
        return rows;
    }
    const qint64 firstHour = (from.toSecsSinceEpoch() + 3599) / 3600;
    const qint64 endHour = (to.toSecsSinceEpoch() + 3599) / 3600;
    QMap<qint64, HourCell> found;
    Statement days(m_db, "SELECT day, hours FROM day WHERE zone = ?1 AND day >= ?2 AND day <= ?3");
    days.bind(1, *id).bind(2, firstHour / 24).bind(3, endHour / 24);
    while (days.step() == SQLITE_ROW) {
        const qint64 day = days.integer(0);
        const DayCells cells = days.day(1);
        for (int hour = 0; hour < 24; ++hour) {
            const qint64 at = day * 24 + hour;
            if (cells[hour].samples > 0 && at >= firstHour && at < endHour) {
                found[at].merge(cells[hour]);
            }
        }
    }
    // Raw hours are looked up one by one (they are keyed by hour first), only where there are any.
    // Two queries: SQLite reads the ends of the key only for a lone min() or max().
    Statement oldestRaw(m_db, "SELECT min(hour) FROM recent");
    Statement newestRaw(m_db, "SELECT max(hour) FROM recent");
    if (oldestRaw.step() == SQLITE_ROW && newestRaw.step() == SQLITE_ROW &&
        sqlite3_column_type(oldestRaw.stmt, 0) != SQLITE_NULL) {
        const qint64 last = std::min(endHour - 1, newestRaw.integer(0));
        for (qint64 hour = std::max(firstHour, oldestRaw.integer(0)); hour <= last; ++hour) {
            const HourCell cell = foldHour(readHour(hour, *id));
            if (cell.samples > 0) {
                found[hour].merge(cell);
            }
        }
    }
    rows.reserve(found.size());
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        rows.append(HistoryHour{QDateTime::fromSecsSinceEpoch(it.key() * 3600, Qt::UTC), it->minimum,
                                it->mean, it->maximum, it->samples});
    }
    return rows;
}

WeekHours ZoneHistory::weekHours(const QString& address, quint16 port, const QTimeZone& timeZone)
{
    WeekHours week;
    const QList<HistoryHour> rows = hours(address, port, QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                                          QDateTime::currentDateTimeUtc().addYears(1));
    // The offset is looked up once a day: a clock change moves the hours of one day at most.
    qint64 offsetDay = -1;
    qint64 offset = 0;
    for (const HistoryHour& row : rows) {
        const qint64 utc = row.time.toSecsSinceEpoch();
        if (utc / SecondsPerDay != offsetDay) {
            offsetDay = utc / SecondsPerDay;
            offset = timeZone.offsetFromUtc(row.time);
        }
        const qint64 local = utc + offset;
        // 1 January 1970 was a Thursday: day 3 counting from Monday.
        const int weekday = static_cast<int>((local / SecondsPerDay + 3) % 7);
        const int cell = WeekHours::cell(weekday, static_cast<int>(local % SecondsPerDay / 3600));
        week.mean[cell] += row.mean;
        ++week.hoursSeen[cell];
    }
    for (int i = 0; i < WeekHours::Days * WeekHours::Hours; ++i) {
        if (week.hoursSeen[i] > 0) {
            week.mean[i] /= week.hoursSeen[i];
        }
    }
    return week;
}

} // namespace zonarium
