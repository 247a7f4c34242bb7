// Live pings of the zones the player can see: the latency at each row's end and the present
// player count in its tooltip.
#include "app/MainWindow.h"

#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"
#include "core/CountFeed.h"
#include "ping/LivePings.h"

#include <QScrollBar>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::createPings()
{
    m_pings = new LivePings(m_zones, pingScopeFromEnvironment(), [this] {
        QList<int> rows;
        if (const std::optional<int> selected = m_ui.zoneList->listIndex()) {
            rows.append(*selected);
        }
        return rows + m_ui.zoneList->rowsInView();
    }, this);
    m_model->setPinger(&m_pings->pinger());
    connect(m_ui.zoneList->verticalScrollBar(), &QScrollBar::valueChanged, m_pings,
            &LivePings::update);
    connect(m_pings, &LivePings::repaintWanted, this,
            [this] { m_ui.zoneList->viewport()->update(); });
    connect(m_pings, &LivePings::answered, m_counts, &CountFeed::pingAnswered);
    connect(m_pings, &LivePings::hint, this, [this](const QString& hint) {
        statusBar()->showMessage(statusBar()->currentMessage() + u" ("_s + hint + u')');
    });
}

} // namespace zonarium
