#pragma once

#include <QAbstractProxyModel>

#include <vector>

namespace zonarium {

class ZoneListModel;

// The zone list as the Find box narrows it: the zones whose name or description holds the
// text, in the table's order. Rows map back to the table's rows through mapToSource(). With
// no text it is the table itself, row for row, at no cost per row: the list's layout asks
// for every row's index, and a full list has 30000 of them.
class ZoneFilterModel final : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit ZoneFilterModel(ZoneListModel& zones, QObject* parent = nullptr);

    const QString& filterText() const { return m_text; }
    void setFilterText(const QString& text);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    bool filtering() const { return !m_text.isEmpty(); }
    // rowCount() without a parent: the list's layout asks it once per line.
    int lines() const;
    bool accepts(int sourceRow) const;
    // The first shown line at or after a row of the table (while filtering).
    int lineFrom(int sourceRow) const;
    void refilter();

    void sourceRowsAboutToBeInserted(int first, int last);
    void sourceRowsInserted(int first, int last);
    void sourceRowsAboutToBeRemoved(int first, int last);
    void sourceRowsRemoved(int first, int last);
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);

    ZoneListModel* m_zones;
    QString m_text;
    // The table's rows shown, ascending, while filtering.
    std::vector<int> m_rows;
    // The table model's row count, kept in step with its signals: read once per line.
    int m_sourceRows = 0;
    // Lines a removal in progress takes away, as [first, end); empty for none.
    std::pair<int, int> m_removing{0, 0};
};

} // namespace zonarium
