// Edit > Edit Zone... and Add Custom Zone...: the zone editor over the zone table, with the
// list, the comment pane and the caption following what it shows and stores.
#include "app/MainWindow.h"

#include "app/ZoneListView.h"

namespace zonarium {

void MainWindow::createZoneEditor()
{
    m_zoneEditor = new ZoneEditor(m_zones, *m_platform.messageBoxes, this, this);
    connect(m_zoneEditor, &ZoneEditor::statusLine, this, &MainWindow::appendStatus);
    connect(m_zoneEditor, &ZoneEditor::zoneShown, this, [this](int position) {
        m_ui.zoneList->setListIndex(position);
        updateCommentPane();
    });
    connect(m_zoneEditor, &ZoneEditor::zoneUpdated, this, [this] {
        updateCommentPane();
        updateCaption();
    });
    connect(m_zoneEditor, &ZoneEditor::zoneAdded, this, [this](int position) {
        m_ui.zoneList->setListIndex(position);
        updateCommentPane();
        updateCaption();
    });
}

} // namespace zonarium
