/*
 * Wraps one SQLite statement from preparing to finalizing, with typed binding and column reading.
 * A caller checks ok(), chains bind() calls, then either calls run() for a write or step() and the
 * column readers for a query. After step() the caller must call reset() before binding again;
 * run() does so itself. Parameters count from 1, columns from 0.
 */
#pragma once

#include "history/HistoryRows.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

namespace zonarium {

// A prepared statement of the history file, reset after every use so it can be used again.
struct HistoryStatement
{
    sqlite3_stmt* stmt = nullptr;

    HistoryStatement(sqlite3* db, const char* sql)
    {
        // The persistent flag tells SQLite the statement will be kept and reused. On failure stmt
        // stays null, which ok() reports.
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    }
    ~HistoryStatement() { sqlite3_finalize(stmt); }
    // A copy would finalize the same statement twice.
    HistoryStatement(const HistoryStatement&) = delete;
    HistoryStatement& operator=(const HistoryStatement&) = delete;

    bool ok() const { return stmt != nullptr; }
    HistoryStatement& bind(int at, qint64 value)
    {
        sqlite3_bind_int64(stmt, at, value);
        return *this;
    }
    HistoryStatement& bind(int at, const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(stmt, at, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    HistoryStatement& bind(int at, const QByteArray& value)
    {
        sqlite3_bind_blob(stmt, at, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return sqlite3_step(stmt); }
    // Runs a statement that returns no rows; the result code.
    int run()
    {
        const int rc = step();
        reset();
        // A row is success here too, so callers compare with SQLITE_DONE alone.
        return rc == SQLITE_ROW ? SQLITE_DONE : rc;
    }
    void reset()
    {
        sqlite3_reset(stmt);
        // sqlite3_reset() keeps the bound values; clearing them stops one use's values from
        // leaking into the next.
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
        // Decoded into a value at once, because SQLite's pointer dies at the next step or reset. A
        // NULL column has size 0 and gives empty hours.
        return decodeDay(sqlite3_column_blob(stmt, column), sqlite3_column_bytes(stmt, column));
    }
    MinuteCounts minutes(int column) const
    {
        return decodeHour(sqlite3_column_blob(stmt, column), sqlite3_column_bytes(stmt, column));
    }
};

} // namespace zonarium
