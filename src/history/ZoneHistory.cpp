#include "history/ZoneHistory.h"

#include "history/DayRow.h"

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

qint64 minuteOf(const QDateTime& time)
{
    return time.toSecsSinceEpoch() / 60;
}

const char* const Schema = R"(
CREATE TABLE IF NOT EXISTS zone(
    id INTEGER PRIMARY KEY, address TEXT NOT NULL, port INTEGER NOT NULL, name TEXT NOT NULL,
    UNIQUE(address, port));
CREATE TABLE IF NOT EXISTS sample(
    zone INTEGER NOT NULL, minute INTEGER NOT NULL, players INTEGER NOT NULL,
    PRIMARY KEY(zone, minute)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS day(
    zone INTEGER NOT NULL, day INTEGER NOT NULL, hours BLOB NOT NULL,
    PRIMARY KEY(zone, day)) WITHOUT ROWID;
)";

} // namespace

// A prepared statement, reset after every use so it can be used again.
struct ZoneHistory::Statement
{
    sqlite3_stmt* stmt = nullptr;

    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt != nullptr; }
    Statement& bind(int at, qint64 value)
    {
        sqlite3_bind_int64(stmt, at, value);
        return *this;
    }
    Statement& bind(int at, const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(stmt, at, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int at, const QByteArray& value)
    {
        sqlite3_bind_blob(stmt, at, value.constData(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return sqlite3_step(stmt); }
    // Runs a statement that returns no rows; the result code.
    int run()
    {
        const int rc = step();
        reset();
        return rc == SQLITE_ROW ? SQLITE_DONE : rc;
    }
    void reset()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    qint64 integer(int column) const { return sqlite3_column_int64(stmt, column); }
    double real(int column) const { return sqlite3_column_double(stmt, column); }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    }
    DayCells day(int column) const
    {
        return decodeDay(sqlite3_column_blob(stmt, column), sqlite3_column_bytes(stmt, column));
    }
};

QString historyFilePath(const QString& portableSettingsFile)
{
    if (!portableSettingsFile.isEmpty()) {
        return QFileInfo(portableSettingsFile).absoluteDir().filePath(u"history.sqlite"_s);
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/Zonarium/history.sqlite"_s;
}

ZoneHistory::ZoneHistory(QString path)
    : m_path(std::move(path))
{
    open();
}

ZoneHistory::~ZoneHistory()
{
    close();
}

void ZoneHistory::close()
{
    m_findZone = m_addZone = m_renameZone = m_putSample = nullptr;
    m_statements.clear();
    m_zones.clear();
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
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    openFresh();
    if (m_db) {
        return;
    }
    const QString reason = m_openMessage;
    m_openMessage.clear();
    // A file another program holds locked is left alone; anything else is worth less than
    // a working history.
    if (QFileInfo::exists(m_path) && (m_openCode & 0xFF) != SQLITE_BUSY && (m_openCode & 0xFF) != SQLITE_LOCKED) {
        setAside(reason);
    } else {
        m_openMessage = u"Zone history is off: %1 cannot be opened (%2)."_s.arg(m_path, reason);
    }
}

// One attempt; on failure m_db is null and m_openMessage holds the reason.
void ZoneHistory::openFresh()
{
    const QByteArray name = QFile::encodeName(m_path);
    int rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        sqlite3_extended_result_codes(m_db, 1);
        Statement version(m_db, "PRAGMA user_version");
        rc = version.ok() ? version.step() : sqlite3_errcode(m_db);
        const qint64 found = rc == SQLITE_ROW ? version.integer(0) : -1;
        version.reset();
        if (rc == SQLITE_ROW && found > SchemaVersion) {
            m_openMessage = u"written by a newer Zonarium"_s;
            close();
            return;
        }
        // A new file gets its tables; a known one is only read, which keeps start-up cheap.
        if (rc == SQLITE_ROW && exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
            (found == SchemaVersion || (exec(Schema) && exec("PRAGMA user_version=1"))) && prepareAll()) {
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
    m_putSample = add("INSERT OR REPLACE INTO sample(zone, minute, players) VALUES(?1, ?2, ?3)");
    return m_findZone && m_addZone && m_renameZone && m_putSample;
}

void ZoneHistory::setAside(const QString& reason)
{
    close();
    const QString aside =
        m_path + u".corrupt-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    const bool moved = QFile::rename(m_path, aside);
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
QString ZoneHistory::failed(int code, const QString& action)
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
    return u"Zone history could not %1 (%2); these player counts are dropped."_s.arg(action, reason);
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
        m_zones.insert(zoneKey(address, port), ZoneRow{*id, m_findZone->text(1)});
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
    m_zones.insert(zoneKey(sample.address, sample.port), ZoneRow{id, sample.name});
    return id;
}

QString ZoneHistory::record(const QList<HistorySample>& samples, const QDateTime& now)
{
    if (!m_db || samples.isEmpty()) {
        return {};
    }
    const qint64 minute = minuteOf(now);
    if (!exec("BEGIN IMMEDIATE")) {
        return failed(sqlite3_extended_errcode(m_db), u"save"_s);
    }
    for (const HistorySample& sample : samples) {
        const auto id = zoneIdFor(sample);
        const int rc = id ? m_putSample->bind(1, *id).bind(2, minute).bind(3, std::clamp(sample.players, 0, MaxPlayerCount)).run()
                          : sqlite3_extended_errcode(m_db);
        if (rc != SQLITE_DONE) {
            m_zones.clear(); // ids added in the rolled back transaction are gone
            return failed(rc, u"save"_s);
        }
    }
    if (!exec("COMMIT")) {
        m_zones.clear();
        return failed(sqlite3_extended_errcode(m_db), u"save"_s);
    }
    m_writeFailed = false;
    return {};
}

QString ZoneHistory::compact(const QDateTime& now)
{
    if (!m_db) {
        return {};
    }
    const qint64 cutoffHour = (now.toSecsSinceEpoch() - RawDays * SecondsPerDay) / 3600;
    const qint64 oldestDay = now.toSecsSinceEpoch() / SecondsPerDay - YearDays;
    Statement zones(m_db, "SELECT id FROM zone");
    Statement fold(m_db, "SELECT minute / 60, count(*), min(players), avg(players), max(players) FROM sample "
                         "WHERE zone = ?1 AND minute < ?2 GROUP BY minute / 60 ORDER BY 1");
    Statement readDay(m_db, "SELECT hours FROM day WHERE zone = ?1 AND day = ?2");
    Statement writeDay(m_db, "INSERT OR REPLACE INTO day(zone, day, hours) VALUES(?1, ?2, ?3)");
    Statement dropSamples(m_db, "DELETE FROM sample WHERE zone = ?1 AND minute < ?2");
    Statement dropDays(m_db, "DELETE FROM day WHERE zone = ?1 AND day < ?2");
    Statement dropZones(m_db, "DELETE FROM zone WHERE NOT EXISTS (SELECT 1 FROM sample WHERE zone = id) "
                              "AND NOT EXISTS (SELECT 1 FROM day WHERE zone = id)");
    for (const Statement* s : {&zones, &fold, &readDay, &writeDay, &dropSamples, &dropDays, &dropZones}) {
        if (!s->ok()) {
            return failed(sqlite3_extended_errcode(m_db), u"tidy up"_s);
        }
    }
    if (!exec("BEGIN IMMEDIATE")) {
        return failed(sqlite3_extended_errcode(m_db), u"tidy up"_s);
    }
    QList<qint64> ids;
    int rc;
    while ((rc = zones.step()) == SQLITE_ROW) {
        ids.append(zones.integer(0));
    }
    for (const qint64 id : std::as_const(ids)) {
        if (rc != SQLITE_DONE) {
            break;
        }
        QMap<qint64, DayCells> days;
        fold.bind(1, id).bind(2, cutoffHour * 60);
        while ((rc = fold.step()) == SQLITE_ROW) {
            const qint64 hour = fold.integer(0);
            const auto day = days.find(hour / 24);
            DayCells& cells = day != days.end() ? *day : days[hour / 24];
            cells[hour % 24].merge(HourCell{static_cast<int>(fold.integer(1)), static_cast<int>(fold.integer(2)),
                                            static_cast<int>(fold.integer(4)), fold.real(3)});
        }
        fold.reset();
        for (auto day = days.begin(); rc == SQLITE_DONE && day != days.end(); ++day) {
            readDay.bind(1, id).bind(2, day.key());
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
                rc = writeDay.bind(1, id).bind(2, day.key()).bind(3, encodeDay(*day)).run();
            }
        }
        if (rc == SQLITE_DONE) {
            rc = dropSamples.bind(1, id).bind(2, cutoffHour * 60).run();
        }
        if (rc == SQLITE_DONE) {
            rc = dropDays.bind(1, id).bind(2, oldestDay).run();
        }
    }
    if (rc == SQLITE_DONE) {
        rc = dropZones.run();
    }
    m_zones.clear();
    if (rc != SQLITE_DONE || !exec("COMMIT")) {
        return failed(rc != SQLITE_DONE ? rc : sqlite3_extended_errcode(m_db), u"tidy up"_s);
    }
    return {};
}

QString ZoneHistory::clear()
{
    close();
    bool removed = true;
    for (const auto* suffix : {"", "-wal", "-shm"}) {
        const QString file = m_path + QLatin1StringView(suffix);
        removed = (!QFileInfo::exists(file) || QFile::remove(file)) && removed;
    }
    m_openMessage.clear();
    openFresh();
    if (!removed || !m_db) {
        return u"Zone history could not be cleared: %1 cannot be removed or made again."_s.arg(m_path);
    }
    return {};
}

QList<HistoryPoint> ZoneHistory::lastDay(const QString& address, quint16 port, const QDateTime& now)
{
    QList<HistoryPoint> points;
    const auto id = zoneId(address, port);
    if (!id) {
        return points;
    }
    Statement query(m_db, "SELECT minute, players FROM sample WHERE zone = ?1 AND minute > ?2 AND minute <= ?3");
    query.bind(1, *id).bind(2, minuteOf(now) - 24 * 60).bind(3, minuteOf(now));
    while (query.step() == SQLITE_ROW) {
        points.append(HistoryPoint{QDateTime::fromSecsSinceEpoch(query.integer(0) * 60, Qt::UTC),
                                   static_cast<int>(query.integer(1))});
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
    Statement raw(m_db, "SELECT minute / 60, count(*), min(players), avg(players), max(players) FROM sample "
                        "WHERE zone = ?1 AND minute >= ?2 AND minute < ?3 GROUP BY minute / 60");
    raw.bind(1, *id).bind(2, firstHour * 60).bind(3, endHour * 60);
    while (raw.step() == SQLITE_ROW) {
        found[raw.integer(0)].merge(HourCell{static_cast<int>(raw.integer(1)), static_cast<int>(raw.integer(2)),
                                             static_cast<int>(raw.integer(4)), raw.real(3)});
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
