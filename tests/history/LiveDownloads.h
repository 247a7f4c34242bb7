#pragma once

#include "history/ZoneHistory.h"

#include <algorithm>

namespace zonarium::test {

// Batches handed to the history as the running program's writer hands them: each compacts
// first when that is due. until() fills the time between with the background zones' batches,
// so the clock always has fresh counts behind it, as it has while the program runs.
class LiveDownloads final
{
public:
    LiveDownloads(ZoneHistory& history, QList<HistorySample> background)
        : m_history(history), m_background(std::move(background))
    {
    }

    // What the history had to say, empty when all went well.
    QString batch(const QList<HistorySample>& samples, const QDateTime& at)
    {
        m_at = at;
        const QString compacted = m_history.compactIfDue(at);
        return compacted + m_history.record(samples, at);
    }
    // Background batches every step seconds after the last batch, the last one at to.
    void until(const QDateTime& to, int step = 6 * 3600)
    {
        while (m_at < to) {
            batch(m_background, std::min(m_at.addSecs(step), to));
        }
    }
    const QDateTime& now() const { return m_at; }

private:
    ZoneHistory& m_history;
    QList<HistorySample> m_background;
    QDateTime m_at;
};

} // namespace zonarium::test
