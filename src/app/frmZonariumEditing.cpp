// The zone list's own events and the commands that reorder and prune the list.
#include "app/frmZonarium.h"

#include "app/ZoneListView.h"

#include <QMenu>

#include <algorithm>

namespace zonarium {

void frmZonarium::lstZones_Click()
{
    UpdatetxtComment();
}

void frmZonarium::lstZones_MouseDown()
{
    UpdatetxtComment();
}

void frmZonarium::lstZones_MouseMove()
{
    UpdatetxtComment();
}

void frmZonarium::lstZones_KeyPress()
{
    mnuLaunchSubSpace_Click(0);
}

void frmZonarium::lstZones_DblClick(QPoint position)
{
    // The line under the double-click is the one launched, wherever the pointer is by now,
    // and it is selected here rather than through a replayed press, so no other event runs
    // in between.
    const QModelIndex line = lstZones->indexAt(position);
    if (line.isValid()) {
        lstZones->setListIndex(line.row(), false);
    }
    UpdatetxtComment();
    mnuLaunchSubSpace_Click(0);
}

void frmZonarium::lstZones_MouseUp(QPoint positionInList)
{
    const int x = ToTwips(positionInList.x());
    const int y = ToTwips(positionInList.y());
    if (x < 0 || y < 0 || x > ToTwips(lstZones->width()) || y > ToTwips(lstZones->height())) {
        return;
    }
    const TwipsRect at{m_layout.lstZones.left + x + 45, m_layout.lstZones.top + y + 45, 0, 0};
    mnuEdit->setDefaultAction(mnuLaunchSubSpace[0]);
    mnuEdit->popup(m_client->mapToGlobal(ToPixels(at).topLeft()));
}

void frmZonarium::DoRemove(qint16 index)
{
    const int row = index + 1;
    if (index < 0 || row > m_zones.ZoneCount()) {
        return;
    }
    if (m_zones.row(row).Seen) {
        m_zones.setOnlineCount(static_cast<qint16>(m_zones.OnlineCount() - 1));
    }
    m_zones.removeRow(row);
    UpdateCaption();
    UpdatetxtComment();
}

void frmZonarium::mnuRemove_Click()
{
    const int sel = lstZones->listIndex();
    if (sel >= 0) {
        DoRemove(static_cast<qint16>(sel));
    }
}

void frmZonarium::mnuRemoveMatching_Click()
{
    const int sel = lstZones->listIndex();
    if (sel < 0) {
        return;
    }
    const int selectedRow = sel + 1;
    const QString name = m_zones.row(selectedRow).Name.toLower();
    std::vector<int> rows;
    for (int row = m_zones.ZoneCount(); row >= 1; --row) {
        if (row != selectedRow && m_zones.row(row).Name.toLower() == name) {
            rows.push_back(row);
        }
    }
    removeRowsKeepingView(std::move(rows));
}

void frmZonarium::mnuRemoveOfflineZones_Click()
{
    std::vector<int> rows;
    for (int row = m_zones.ZoneCount(); row >= 1; --row) {
        if (!m_zones.row(row).Seen) {
            rows.push_back(row);
        }
    }
    removeRowsKeepingView(std::move(rows));
}

void frmZonarium::removeRowsKeepingView(std::vector<int> rows)
{
    // The same result as removing the rows one by one from the bottom, in one pass: a
    // list of thousands of offline zones goes at once instead of row by row.
    if (rows.empty()) {
        return;
    }
    std::sort(rows.begin(), rows.end());
    const auto removedUpTo = [&rows](int row) {
        return static_cast<int>(std::upper_bound(rows.begin(), rows.end(), row) - rows.begin());
    };
    const auto isRemoved = [&rows](int row) {
        return std::binary_search(rows.begin(), rows.end(), row);
    };
    const int sel = lstZones->listIndex();
    const int top = lstZones->topIndex();
    int seenRemoved = 0;
    for (const int row : rows) {
        seenRemoved += m_zones.row(row).Seen ? 1 : 0;
    }
    m_zones.removeRows(rows);
    m_zones.setOnlineCount(static_cast<qint16>(m_zones.OnlineCount() - seenRemoved));
    if (sel >= 0 && !isRemoved(sel + 1)) {
        lstZones->setListIndex(sel - removedUpTo(sel + 1));
    }
    lstZones->setTopIndex(std::max(0, top - removedUpTo(top)));
    UpdateCaption();
    UpdatetxtComment();
}

void frmZonarium::mnuMoveUp_Click()
{
    const int k = lstZones->listIndex();
    if (k <= 0) {
        return;
    }
    m_zones.swapRows(k + 1, k);
    lstZones->setListIndex(k - 1);
}

void frmZonarium::mnuMoveDown_Click()
{
    const int k = lstZones->listIndex();
    if (k < 0 || k >= m_zones.ZoneCount() - 1) {
        return;
    }
    m_zones.swapRows(k + 1, k + 2);
    lstZones->setListIndex(k + 1);
}

} // namespace zonarium
