#pragma once

#include <QObject>
#include <QPersistentModelIndex>

#include <optional>

class QLineEdit;
class QWidget;

namespace zonarium {

class ZoneFilterModel;
class ZoneListModel;
class ZoneListView;

// Edit > Find...: a box over the zone list that narrows it to the zones holding its text.
// Commands still act on the table's rows; while the list is narrowed, the zone selected before
// comes back once a text shows it again, and closing the box brings the whole list back where
// it stood.
class ZoneFind final : public QObject
{
    Q_OBJECT

public:
    // The box is made hidden in boxParent, above list in the tab order.
    ZoneFind(ZoneListView& list, ZoneListModel& model, ZoneFilterModel& filter, QWidget* boxParent,
             QObject* parent = nullptr);

    QLineEdit* box() const { return m_box; }
    void show();
    // Empties and hides the box, and gives the list the focus; nothing when it is hidden.
    void close();
    bool isFiltering() const;
    // The top line the whole list shows, if any: while narrowed, the one it showed before.
    std::optional<int> unfilteredTopIndex() const;

Q_SIGNALS:
    // The list shows other lines: the window's details follow its selection.
    void filtered();

private:
    void filter(const QString& text);

    ZoneListView& m_list;
    ZoneListModel& m_model;
    ZoneFilterModel& m_filter;
    QLineEdit* m_box = nullptr;
    // The zone selected as the text last changed: selected again once it is shown.
    QPersistentModelIndex m_selection;
    // The whole list's top line as the filter began, following the table's changes.
    QPersistentModelIndex m_unfilteredTop;
};

} // namespace zonarium
