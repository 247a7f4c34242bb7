// Edit > Edit Zone... and Add Custom Zone...: the zone editor over the zone table, with the
// list, the comment pane and the caption following what it shows and stores.
#include "app/MainWindow.h"

#include "app/ZoneListView.h"

namespace zonarium {

void MainWindow::editSelectedZone()
{
    zonarium::editSelectedZone({this, m_zones, *m_platform.messageBoxes, *this},
                               m_zoneList->listIndex());
}

void MainWindow::addCustomZone()
{
    zonarium::addCustomZone({this, m_zones, *m_platform.messageBoxes, *this});
}

void MainWindow::zoneShown(int position)
{
    m_zoneList->setListIndex(position);
    updateCommentPane();
}

void MainWindow::zoneUpdated(int /*position*/)
{
    updateCommentPane();
    updateCaption();
}

void MainWindow::zoneAdded(int position)
{
    m_zoneList->setListIndex(position);
    updateCommentPane();
    updateCaption();
}

} // namespace zonarium
