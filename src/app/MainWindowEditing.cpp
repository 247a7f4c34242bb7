// The zone list's own events and the commands that reorder and prune the list.
#include "app/MainWindow.h"

#include "app/ZoneListView.h"

#include <QMenu>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::launchFromKeyboard()
{
    launchSelectedZone(0);
}

void MainWindow::launchDoubleClickedZone(QPoint position)
{
    // The line under the double-click is the one launched, wherever the pointer is by now,
    // and it is selected here rather than through a replayed press, so no other event runs
    // in between.
    launchZoneAt(m_ui.zoneList->listIndexAt(position));
}

void MainWindow::launchZoneAt(int row)
{
    if (row >= 0) {
        m_ui.zoneList->setListIndex(row, false);
    }
    updateCommentPane();
    launchSelectedZone(0);
}

void MainWindow::showZoneContextMenu(QPoint positionInList)
{
    // The right and bottom edges count as inside, as they did for the original list box.
    const QPoint at = positionInList;
    if (at.x() < 0 || at.y() < 0 || at.x() > m_ui.zoneList->width() ||
        at.y() > m_ui.zoneList->height()) {
        return;
    }
    // Just off the pointer, so a release does not choose the entry under it.
    const int offset = toPixels(45);
    m_ui.editMenu->setDefaultAction(m_ui.actionLaunch[0]);
    m_ui.editMenu->popup(m_ui.zoneList->mapToGlobal(positionInList + QPoint(offset, offset)));
}

void MainWindow::removeZoneAt(int row)
{
    if (row < 0 || row >= m_zones.count()) {
        return;
    }
    if (m_zones.at(row).seen) {
        m_zones.setOnlineCount(static_cast<qint16>(m_zones.onlineCount() - 1));
    }
    m_zones.removeRow(row);
    updateCaption();
    updateCommentPane();
}

void MainWindow::removeSelectedZone()
{
    const int sel = m_ui.zoneList->listIndex();
    if (sel >= 0) {
        removeZoneAt(sel);
    }
}

void MainWindow::removeMatchingZones()
{
    const int sel = m_ui.zoneList->listIndex();
    if (sel < 0) {
        return;
    }
    const QString shownName = m_zones.at(sel).name;
    const QString name = shownName.toLower();
    std::vector<int> rows;
    for (int row = m_zones.count() - 1; row >= 0; --row) {
        if (row != sel && m_zones.at(row).name.toLower() == name) {
            rows.push_back(row);
        }
    }
    const auto count = static_cast<int>(rows.size());
    if (count == 0 ||
        !confirmRemoval(u"Remove "_s + QString::number(count) +
                        (count == 1 ? u" zone"_s : u" zones"_s) + u" named like \""_s +
                        shownName + u"\"?"_s)) {
        return;
    }
    removeRowsKeepingView(std::move(rows));
}

void MainWindow::removeOfflineZones()
{
    std::vector<int> rows;
    for (int row = m_zones.count() - 1; row >= 0; --row) {
        if (!m_zones.at(row).seen) {
            rows.push_back(row);
        }
    }
    const auto count = static_cast<int>(rows.size());
    if (count == 0 ||
        !confirmRemoval(u"Remove "_s + QString::number(count) +
                        (count == 1 ? u" offline zone?"_s : u" offline zones?"_s))) {
        return;
    }
    removeRowsKeepingView(std::move(rows));
}

bool MainWindow::confirmRemoval(const QString& question)
{
    // No is the default: a removal can't be undone, and Enter must not remove by accident.
    return m_platform.messageBoxes->show(
               this, {question, MsgButtons::YesNo, MsgIcon::Question, 1}) == MsgResult::Yes;
}

void MainWindow::removeRowsKeepingView(std::vector<int> rows)
{
    // The same result as removing the rows one by one from the bottom, in one pass: a
    // list of thousands of offline zones goes at once instead of row by row.
    if (rows.empty()) {
        return;
    }
    std::sort(rows.begin(), rows.end());
    const auto removedBefore = [&rows](int row) {
        return static_cast<int>(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin());
    };
    const auto isRemoved = [&rows](int row) {
        return std::binary_search(rows.begin(), rows.end(), row);
    };
    const int sel = m_ui.zoneList->listIndex();
    const int top = m_ui.zoneList->topIndex();
    int seenRemoved = 0;
    for (const int row : rows) {
        seenRemoved += m_zones.at(row).seen ? 1 : 0;
    }
    m_zones.removeRows(rows);
    m_zones.setOnlineCount(static_cast<qint16>(m_zones.onlineCount() - seenRemoved));
    if (sel >= 0 && !isRemoved(sel)) {
        m_ui.zoneList->setListIndex(sel - removedBefore(sel));
    }
    m_ui.zoneList->setTopIndex(std::max(0, top - removedBefore(top)));
    updateCaption();
    updateCommentPane();
}

void MainWindow::moveZoneUp()
{
    const int k = m_ui.zoneList->listIndex();
    if (k <= 0 || isZoneListFiltered()) {
        return;
    }
    m_zones.swapRows(k, k - 1);
    m_ui.zoneList->setListIndex(k - 1);
}

void MainWindow::moveZoneDown()
{
    const int k = m_ui.zoneList->listIndex();
    if (k < 0 || k >= m_zones.count() - 1 || isZoneListFiltered()) {
        return;
    }
    m_zones.swapRows(k, k + 1);
    m_ui.zoneList->setListIndex(k + 1);
}

} // namespace zonarium
