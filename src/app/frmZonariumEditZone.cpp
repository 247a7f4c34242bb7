// Edit > Edit Zone... and Add Custom Zone...: the zone editor over the zone table, with the
// list, the comment pane and the caption following what it shows and stores.
#include "app/frmZonarium.h"

#include "app/ZoneListView.h"

namespace zonarium {

void frmZonarium::mnuEditZone_Click()
{
    EditSelectedZone({this, m_zones, *m_platform.messageBoxes, *this}, lstZones->listIndex());
}

void frmZonarium::mnuAddCustomZone_Click()
{
    AddCustomZone({this, m_zones, *m_platform.messageBoxes, *this});
}

void frmZonarium::zoneShown(int position)
{
    lstZones->setListIndex(position);
    UpdatetxtComment();
}

void frmZonarium::zoneUpdated(int /*position*/)
{
    UpdatetxtComment();
    UpdateCaption();
}

void frmZonarium::zoneAdded(int position)
{
    lstZones->setListIndex(position);
    UpdatetxtComment();
    UpdateCaption();
}

void frmZonarium::addStatus(const QString& message)
{
    AddStatus(message);
}

} // namespace zonarium
