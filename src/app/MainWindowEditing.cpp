// The zone list's own events: a double-click and the right button.
#include "app/MainWindow.h"

#include "app/ZoneListView.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace zonarium {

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

} // namespace zonarium
