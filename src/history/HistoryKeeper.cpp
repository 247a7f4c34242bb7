/*
 * Passes counts to a recorder that writes on its own thread, and reads them back for the views
 * through a separate read-only ZoneHistory. Whether m_recorder exists is the on/off state that
 * recording, clearing and finishing test. A reader is made only after the recorder signals ready()
 * or fileReplaced(), so reader() stays null for a while after keeping starts.
 */
#include "history/HistoryKeeper.h"

#include "history/HistoryRecorder.h"
#include "platform/Clock.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace zonarium {

HistoryKeeper::HistoryKeeper(QString path, const Clock& clock, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_clock(clock)
{
    m_pingTimer = new QTimer(this);
    m_pingTimer->setObjectName(u"pingCountTimer"_s);
    m_pingTimer->setSingleShot(true);
    m_pingTimer->setInterval(PingBatchMs);
    connect(m_pingTimer, &QTimer::timeout, this, &HistoryKeeper::storePingCounts);
}

HistoryKeeper::~HistoryKeeper()
{
    finish();
}

void HistoryKeeper::setKeeping(bool on)
{
    if (on == isKeeping()) {
        return;
    }
    m_pingCounts.clear();
    m_reader.reset();
    if (!on) {
        m_recorder.reset();
        Q_EMIT changed();
        return;
    }
    m_recorder = std::make_unique<HistoryRecorder>(m_path);
    // These signals are emitted on the writer's thread and arrive queued on this object's thread,
    // so m_reader is replaced only there.
    connect(m_recorder.get(), &HistoryRecorder::ready, this, &HistoryKeeper::openReader);
    connect(m_recorder.get(), &HistoryRecorder::fileReplaced, this, &HistoryKeeper::openReader);
    connect(m_recorder.get(), &HistoryRecorder::recorded, this, &HistoryKeeper::changed);
    connect(m_recorder.get(), &HistoryRecorder::statusLine, this, &HistoryKeeper::statusLine);
    m_recorder->start();
}

ZoneHistory* HistoryKeeper::reader()
{
    return m_reader && m_reader->isOpen() ? m_reader.get() : nullptr;
}

void HistoryKeeper::openReader()
{
    // A signal already queued when keeping was turned off can still arrive here, with no recorder
    // left to ask for the path.
    if (m_recorder) {
        m_reader = std::make_unique<ZoneHistory>(m_recorder->path(), ZoneHistory::Access::ReadOnly);
    }
    Q_EMIT changed();
}

void HistoryKeeper::downloadCounts(const QList<ZoneCount>& counts)
{
    if (m_recorder) {
        m_recorder->record(counts, m_clock.now());
    }
}

void HistoryKeeper::pingCount(const ZoneCount& count)
{
    if (!m_recorder) {
        return;
    }
    m_pingCounts.append(count);
    m_pingTime = m_clock.now();
    // Later answers do not restart the timer, so a steady stream cannot put off the store: answers
    // at 0, 3 and 4.9 s go out together at 5 s.
    if (!m_pingTimer->isActive()) {
        m_pingTimer->start();
    }
}

void HistoryKeeper::storePingCounts()
{
    // At the time of the batch's last answer: the clock may be gone when the program ends.
    if (m_recorder && !m_pingCounts.isEmpty()) {
        m_recorder->record(std::exchange(m_pingCounts, {}), m_pingTime);
    }
}

void HistoryKeeper::clear()
{
    // Dropped first, or the timer would store old counts in the emptied file.
    m_pingCounts.clear();
    if (m_recorder) {
        // The writer says whether it could; the reader of the old file is opened anew then.
        m_recorder->clear();
        return;
    }
    const QString failure = ZoneHistory::removeFiles(m_path);
    Q_EMIT statusLine(failure.isEmpty() ? u"Zone history cleared."_s : failure);
}

void HistoryKeeper::finish()
{
    if (!m_recorder) {
        return;
    }
    // The order matters: the last batch needs the recorder, whose destructor then waits until its
    // thread has stored everything queued.
    m_pingTimer->stop();
    storePingCounts();
    m_reader.reset();
    m_recorder.reset();
}

std::optional<HistoryKeeper::ZoneView> HistoryKeeper::view(const ZoneRecord* zone, const QDateTime& now,
                                                           bool reread)
{
    ZoneHistory* history = reader();
    const Shown shown{history,
                      zone ? zone->address + u':' + QString::number(zone->port) + u'\n' + zone->name : QString(),
                      now.toSecsSinceEpoch() / 60};
    // The time counts in whole minutes: seconds 60 and 119 both give 1 and read once, second 120
    // gives 2 and reads again.
    if (!reread && m_shown == shown) {
        return std::nullopt;
    }
    m_shown = shown;
    // A zone the history does not know shows nothing.
    ZoneView shownZone;
    if (history != nullptr && zone != nullptr) {
        shownZone.lastDay = history->lastDay(zone->address, zone->port, now);
        shownZone.week = history->weekHours(zone->address, zone->port);
        shownZone.busiest = busiestLine(*shownZone.week);
    }
    return shownZone;
}

} // namespace zonarium
