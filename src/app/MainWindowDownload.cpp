// Downloading the zone list: the download button and its stages, automatic download, the
// merge into the list, and the times and lists that steer it.
#include "app/MainWindow.h"

#include "app/TextContrast.h"
#include "app/ZoneListEditing.h"
#include "dialogs/InputDialog.h"
#include "directory/DownloadController.h"
#include "directory/ZoneListMerge.h"
#include "ping/LivePings.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::editHateList()
{
    // A dismissed dialog yields no value, so the stored list and the zones stay as they are; an
    // accepted empty text is still a value and replaces the list.
    if (const std::optional<QString> list = InputDialog::getText(
            this, u"Hate List"_s, u"Enter zone(s) which you don't want to see in Zonarium:"_s,
            m_options.hateList)) {
        m_options.hateList = *list;
        // Runs after the assignment so that it works from the new text. It only takes zones out: a
        // name dropped from the list brings no zone back here.
        m_editing->removeHated(m_options.hateList);
    }
}

void MainWindow::editHznpList()
{
    if (const std::optional<QString> list = InputDialog::getText(
            this, u"H.Z.N.P. List"_s,
            u"Enter zone(s) which number of players you don't want to be updated:"_s,
            m_options.hznpList)) {
        m_options.hznpList = *list;
    }
}

void MainWindow::zoneListMerged(const MergeOutcome& outcome)
{
    updateCaption();
    appendStatus(u"%1 zones, %2 online"_s.arg(m_zones.count()).arg(m_zones.onlineCount()));
    m_pings->downloadCompleted();
    // Zero must not get through: it is also the default argument of reportZoneListFull, where it
    // means that the number is not known.
    if (outcome.refused > 0) {
        reportZoneListFull(outcome.refused);
    }
    updateCommentPane();
    m_counts->downloadCounts(outcome.counts);
}

} // namespace zonarium
