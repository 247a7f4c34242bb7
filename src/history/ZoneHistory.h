#pragma once

#include "core/ZoneCount.h"
#include "history/BusiestHours.h"
#include "history/HistoryCompactor.h"
#include "history/HistoryRows.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zonarium {

struct HistoryStatement;

using HistorySample = ZoneCount;

// A zone as the history knows it.
struct HistoryZone
{
    QString address;
    quint16 port = 0;
    QString name; // as last recorded
};

// A raw sample: the count seen in one minute.
struct HistoryPoint
{
    QDateTime time; // UTC, the start of the minute
    int players = 0;
};

// One hour folded: the lowest, mean and highest count seen in it.
struct HistoryHour
{
    QDateTime time; // UTC, the start of the hour
    int minimum = 0;
    double mean = 0;
    int maximum = 0;
    int samples = 0;
};

// Where the history lives: history.sqlite beside the settings file of a portable copy (give
// its path), else $XDG_DATA_HOME/Zonarium/history.sqlite.
QString historyFilePath(const QString& portableSettingsFile = {});

// The player counts of every zone over time, in one SQLite file (WAL, one writer). Raw
// samples, at most one per zone and minute, are kept RawDays; compact() folds older ones into
// hourly rows kept YearDays, and keeps the file within its size budget (see HistoryCompactor).
// Nothing here throws or waits long: a file that can't be opened or is corrupt is set aside
// and a new one started, a write that fails drops its batch, and each says so once in a line
// for the status bar.
class ZoneHistory final
{
public:
    static constexpr int RawDays = HistoryCompactor::RawDays;
    static constexpr int YearDays = HistoryCompactor::YearDays;
    static constexpr qint64 SizeBudget = HistoryCompactor::DefaultBudget;
    static constexpr int SchemaVersion = 1;

    enum class Access
    {
        ReadWrite, // the one writer: creates the file, sets a corrupt one aside
        ReadOnly,  // a reader beside it (the window's views, the command line): never writes,
                   // and a missing or unreadable file only reads as empty
    };

    explicit ZoneHistory(QString path, Access access = Access::ReadWrite);
    ~ZoneHistory();
    ZoneHistory(const ZoneHistory&) = delete;
    ZoneHistory& operator=(const ZoneHistory&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    // Counts the times the file was started anew (set aside or cleared) since opening: a
    // reader of the old file must open it again.
    int restarts() const { return m_restarts; }
    // What opening had to say (a file set aside, history off); empty when all went well.
    const QString& openMessage() const { return m_openMessage; }

    // Keeps one download's or ping round's counts, in one transaction; a zone's later count in
    // the same minute replaces the earlier one. Returns a status line the first time a batch
    // is dropped (empty otherwise, and again once a batch is kept).
    QString record(const QList<HistorySample>& samples, const QDateTime& now);

    // Folds raw samples older than RawDays into hourly rows (whole hours) and removes the days
    // of hourly rows older than YearDays and zones with nothing left, counting back from now,
    // or from the newest stored hour while the clock seems to have jumped far ahead of it. Past
    // the size budget it folds and drops earlier. Cheap: run it hourly, and whenever
    // overBudget(). Returns a status line the first time it fails, as record() does.
    QString compact(const QDateTime& now);
    // The file holds more than the budget's bytes (or zones): compact() is due.
    bool overBudget();
    // Compacts at now's first call of each hour, and whenever overBudget(): a long list adds
    // megabytes in one download, so an hourly look alone would let the file run far past it.
    QString compactIfDue(const QDateTime& now);
    // The most bytes of rows kept (SizeBudget unless set), the journal and a small reserve of
    // free pages aside.
    void setSizeBudget(qint64 bytes) { m_compactor.setBudget(bytes); }

    // Removes every zone and count: the file is deleted and started again empty.
    QString clear();
    // Deletes the file at path with its journal; a status line when that failed.
    static QString removeFiles(const QString& path);

    // Of the zones whose last recorded name contains text (any case), the first by name.
    std::optional<HistoryZone> findZone(const QString& text);

    // The zone's raw samples of the 24 hours up to now's minute, oldest first.
    QList<HistoryPoint> lastDay(const QString& address, quint16 port, const QDateTime& now);
    // The zone's hourly rows whose hour starts in [from, to), oldest first; hours not yet
    // folded are summed up from the raw samples.
    QList<HistoryHour> hours(const QString& address, quint16 port, const QDateTime& from,
                             const QDateTime& to);
    // The mean for each weekday and hour of the day in timeZone, over every hourly row.
    WeekHours weekHours(const QString& address, quint16 port,
                        const QTimeZone& timeZone = QTimeZone::systemTimeZone());

private:
    using Statement = HistoryStatement;
    struct ZoneRow
    {
        qint64 id = 0;
        QString name;
    };

    void open();
    void openReadOnly();
    void openFresh();
    void close();
    bool prepareAll();
    void setAside(const QString& reason);
    void applyBounds();
    enum class Work
    {
        Saving,
        Folding,
    };
    QString failed(int code, Work work);
    std::optional<qint64> zoneId(const QString& address, quint16 port);
    std::optional<qint64> zoneIdFor(const HistorySample& sample);
    bool exec(const char* sql);
    MinuteCounts readHour(qint64 hour, qint64 zone);

    QString m_path;
    Access m_access = Access::ReadWrite;
    QString m_openMessage;
    sqlite3* m_db = nullptr;
    std::vector<std::unique_ptr<Statement>> m_statements;
    Statement* m_findZone = nullptr;
    Statement* m_addZone = nullptr;
    Statement* m_renameZone = nullptr;
    Statement* m_touchZone = nullptr;
    Statement* m_readHour = nullptr;
    Statement* m_writeHour = nullptr;
    QHash<QString, ZoneRow> m_zones; // by "address:port"
    HistoryCompactor m_compactor;
    qint64 m_compactedHour = -1;
    // The present hour's raw rows by zone id, as written: a download updates them without
    // reading them back.
    QHash<qint64, MinuteCounts> m_hourRows;
    qint64 m_hourRowsHour = -1;
    bool m_writeFailed = false;
    int m_openCode = 0; // of the last failed attempt to open
    int m_restarts = 0;
};

} // namespace zonarium
