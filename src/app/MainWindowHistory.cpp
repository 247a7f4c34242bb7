// Zone history: the player counts of downloads and ping answers kept over time.
#include "app/MainWindow.h"

#include "core/CountFeed.h"
#include "history/HistoryKeeper.h"
#include "watch/ZoneWatches.h"
#include "settings/SettingsFile.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace zonarium {

// Sets up the two objects behind the zone history and routes player counts into them. CountFeed
// announces a batch through countsSeen, which passes it to the watches first and then to the
// keeper, one by one for ping answers and as a whole for downloads. createZoneHistory has to run
// before connectMenus and createPings, which connect to m_history and m_counts.
void MainWindow::createZoneHistory()
{
    m_counts = new CountFeed(m_zones, [this] { return m_options.hznpList; }, this);
    connect(m_counts, &CountFeed::countsSeen, this, &MainWindow::countsSeen);
    const QString settings = settingsFilePath();
    m_history = new HistoryKeeper(historyFilePath(isPortableSettingsFile(settings) ? settings : QString()),
                                  *m_platform.clock, this);
    connect(m_history, &HistoryKeeper::statusLine, this, &MainWindow::appendStatus);
    connect(m_history, &HistoryKeeper::changed, this, [this] { updateCommentPane(); });
}

void MainWindow::countsSeen(const QList<ZoneCount>& counts, CountSource source)
{
    m_watches->countsSeen(counts);
    if (source == CountSource::Ping) {
        for (const ZoneCount& count : counts) {
            m_history->pingCount(count);
        }
    } else {
        m_history->downloadCounts(counts);
    }
}

void MainWindow::clearZoneHistory()
{
    // Nothing is removed unless the question is confirmed.
    if (confirmRemoval(u"Clear the zone history? Every zone's player counts are removed."_s)) {
        m_history->clear();
    }
}

} // namespace zonarium
