// The zone list's own events: a double-click and the right button.
#include "app/MainWindow.h"

#include "app/ZoneListView.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::launchZoneAt(int row)
{
    // Selected here rather than through a replayed press, so no other event runs in between.
    m_ui.zoneList->setListIndex(row, false);
    updateCommentPane();
    launchSelectedZone(0);
}

void MainWindow::showZoneContextMenu(QPoint positionInViewport)
{
    // Just off the pointer, so a release does not choose the entry under it.
    const int offset = toPixels(45);
    m_ui.editMenu->setDefaultAction(m_ui.actionLaunch[0]);
    m_ui.editMenu->popup(
        m_ui.zoneList->viewport()->mapToGlobal(positionInViewport + QPoint(offset, offset)));
}

} // namespace zonarium
