#pragma once

#include "core/ZoneCount.h"
#include "core/ZoneTable.h"
#include "history/BusiestHours.h"
#include "history/ZoneHistory.h"

#include <QObject>

#include <memory>
#include <optional>

class QTimer;

namespace zonarium {

class Clock;
class HistoryRecorder;

// Zone history keeping, as the window offers it: the one writer on its own thread while
// keeping is on, a reader for the views, the counts of ping answers gathered a few seconds at a
// time, clearing, and what the views show of a zone. It says what happens in status lines and
// tells the views when there is something new to read.
class HistoryKeeper final : public QObject
{
    Q_OBJECT

public:
    // Ping answers come one by one; they are stored this long after the first of a batch.
    static constexpr int PingBatchMs = 5000;

    // What the views show of one zone: its last 24 hours and its weekday means.
    struct ZoneView
    {
        QList<HistoryPoint> lastDay;
        std::optional<WeekHours> week;
        QString busiest; // the "Busiest: ..." line, or empty
    };

    HistoryKeeper(QString path, const Clock& clock, QObject* parent = nullptr);
    ~HistoryKeeper() override;

    const QString& path() const { return m_path; }
    // Starts or stops keeping; stopping stores what was given before.
    void setKeeping(bool on);
    bool isKeeping() const { return m_recorder != nullptr; }
    // The reader of the file; null while keeping is off or the file is unusable.
    ZoneHistory* reader();

    // Counts a complete download saw: stored as one batch.
    void downloadCounts(const QList<ZoneCount>& counts);
    // A ping answer's count: gathered with the others of the next few seconds.
    void pingCount(const ZoneCount& count);
    // Removes every count: through the writer while keeping, else the file itself.
    void clear();
    // Stores the counts still waiting and closes the file, the writer last so that it folds
    // the journal in: the program may end without unwinding (a modal dialog open).
    void finish();

    // What the views show of the zone (none: nothing selected) at now; nullopt when it is
    // what was returned last (same reader, zone and minute) and reread is false.
    std::optional<ZoneView> view(const ZoneRecord* zone, const QDateTime& now, bool reread);

Q_SIGNALS:
    // A batch was stored, or the file changed under the views: read again.
    void changed();
    void statusLine(const QString& line);

private:
    void openReader();
    void storePingCounts();

    QString m_path;
    const Clock& m_clock;
    std::unique_ptr<HistoryRecorder> m_recorder;
    std::unique_ptr<ZoneHistory> m_reader;
    QList<ZoneCount> m_pingCounts;
    QDateTime m_pingTime;
    QTimer* m_pingTimer = nullptr;
    // What view() last read: the reader, the zone and the minute.
    struct Shown
    {
        ZoneHistory* reader = nullptr;
        QString zone;
        qint64 minute = 0;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> m_shown;
};

} // namespace zonarium
