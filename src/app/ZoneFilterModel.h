#pragma once

#include <QSortFilterProxyModel>

namespace zonarium {

class ZoneListModel;

// The zone list as the Find box narrows it: the zones whose name or description holds the
// text, in the table's order. Rows map back to the table's rows through mapToSource().
class ZoneFilterModel final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ZoneFilterModel(ZoneListModel& zones, QObject* parent = nullptr);

    const QString& filterText() const { return m_text; }
    void setFilterText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ZoneListModel* m_zones;
    QString m_text;
};

} // namespace zonarium
