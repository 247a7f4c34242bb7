#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace zonarium {

class MessageBoxes;
class ZoneFind;
class ZoneListView;
class ZoneTable;

// The commands that reorder and prune the zone list: remove the selected zone, those named
// like it, the offline ones or the hated ones, and move the selected one up or down. Removals
// keep the selected zone and the top line in view and the online count right; the order
// commands wait while Find narrows the list, as its neighbours are hidden.
class ZoneListEditing final : public QObject
{
    Q_OBJECT

public:
    // window: what the questions before a removal of many open over.
    ZoneListEditing(ZoneTable& zones, ZoneListView& list, const ZoneFind& find,
                    MessageBoxes& messageBoxes, QWidget* window, QObject* parent = nullptr);

    void removeSelected();
    void removeMatching();
    void removeOffline();
    // Removes every zone whose name the hate list holds, without asking.
    void removeHated(const QString& hateList);
    void moveUp();
    void moveDown();
    // Asks the player before many zones (or counts) go at once; true for Yes.
    bool confirm(const QString& question);

Q_SIGNALS:
    // Zones went: the caption and the details follow.
    void zonesRemoved();

private:
    void removeAt(int row);
    // Removes many rows at once, keeping the selected zone and the top line in view.
    void removeRowsKeepingView(std::vector<int> rows);

    ZoneTable& m_zones;
    ZoneListView& m_list;
    const ZoneFind& m_find;
    MessageBoxes& m_messageBoxes;
    QWidget* m_window;
};

} // namespace zonarium
