/*
 * Presents the zone table to a view as a flat, one-column list, narrowed by a text. Without a
 * text, lines and table rows have the same numbers and the table's signals pass straight through.
 * With one, m_rows lists the matching table rows, and the handlers for the table's signals keep it
 * ascending and correctly numbered. Each change to what the view sees is bracketed by the matching
 * begin and end calls, with m_rows and m_sourceRows brought up to date before the end call,
 * because views read the model again from there.
 */
#include "app/ZoneFilterModel.h"

#include "app/ZoneListModel.h"

#include <algorithm>

namespace zonarium {

ZoneFilterModel::ZoneFilterModel(ZoneListModel& zones, QObject* parent)
    : QAbstractProxyModel(parent), m_zones(&zones)
{
    // The base class does not pass on the source's row changes, so the connections below do it one
    // by one.
    QAbstractProxyModel::setSourceModel(&zones);
    m_sourceRows = zones.rowCount();
    connect(&zones, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&zones, &QAbstractItemModel::modelReset, this, [this] {
        // Runs between the begin and end of the reset, so that views find the new rows when the
        // reset ends.
        refilter();
        endResetModel();
    });
    // The table never moves rows as a layout change; were it to, a reset is always right.
    connect(&zones, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { beginResetModel(); });
    connect(&zones, &QAbstractItemModel::layoutChanged, this, [this] {
        refilter();
        endResetModel();
    });
    connect(&zones, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                sourceRowsAboutToBeInserted(first, last);
            });
    connect(&zones, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsInserted(first, last); });
    connect(&zones, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                sourceRowsAboutToBeRemoved(first, last);
            });
    connect(&zones, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsRemoved(first, last); });
    connect(&zones, &QAbstractItemModel::dataChanged, this, &ZoneFilterModel::sourceDataChanged);
}

bool ZoneFilterModel::accepts(int sourceRow) const
{
    const ZoneRecord* zone = m_zones->zoneAt(sourceRow);
    return zone != nullptr && zoneMatches(*zone, m_text);
}

int ZoneFilterModel::lineFrom(int sourceRow) const
{
    return static_cast<int>(std::lower_bound(m_rows.cbegin(), m_rows.cend(), sourceRow) -
                            m_rows.cbegin());
}

void ZoneFilterModel::refilter()
{
    m_sourceRows = m_zones->rowCount();
    m_rows.clear();
    // Without a text m_rows stays empty, and lines() answers from m_sourceRows.
    if (!filtering()) {
        return;
    }
    for (int row = 0; row < m_sourceRows; ++row) {
        if (accepts(row)) {
            m_rows.push_back(row);
        }
    }
}

void ZoneFilterModel::setFilterText(const QString& text)
{
    if (text == m_text) {
        return;
    }
    // One pass over the table and one layout change: refiltering row by row would tell the
    // view of every run of hidden rows on its own, which a long list can't afford per key.
    Q_EMIT layoutAboutToBeChanged();
    // The persistent indexes held by views, such as the current line, are turned into table rows
    // while the old m_rows still stands; after refilter() the same line numbers would mean other
    // zones.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList sources;
    sources.reserve(before.size());
    for (const QModelIndex& line : before) {
        sources.append(mapToSource(line));
    }
    m_text = text;
    refilter();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& source : sources) {
        after.append(mapFromSource(source));
    }
    // Zones that the new text hides have an invalid index in the second list, so persistent
    // indexes to them become invalid.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

int ZoneFilterModel::lines() const
{
    return filtering() ? static_cast<int>(m_rows.size()) : m_sourceRows;
}

QModelIndex ZoneFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || row >= lines() || parent.isValid()) {
        return {};
    }
    return createIndex(row, 0);
}

QModelIndex ZoneFilterModel::parent(const QModelIndex& /*child*/) const
{
    return {};
}

QModelIndex ZoneFilterModel::sibling(int row, int column, const QModelIndex& /*index*/) const
{
    return index(row, column);
}

int ZoneFilterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lines();
}

int ZoneFilterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

bool ZoneFilterModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && lines() > 0;
}

QModelIndex ZoneFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this) {
        return {};
    }
    const int row = proxyIndex.row();
    if (!filtering()) {
        return m_zones->index(row, proxyIndex.column());
    }
    return row < static_cast<int>(m_rows.size())
               ? m_zones->index(m_rows[static_cast<std::size_t>(row)], proxyIndex.column())
               : QModelIndex();
}

QModelIndex ZoneFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != m_zones) {
        return {};
    }
    if (!filtering()) {
        return index(sourceIndex.row(), sourceIndex.column());
    }
    const int line = lineFrom(sourceIndex.row());
    // For a hidden row lineFrom() gives the next shown line, so only an exact match means that the
    // row itself is shown.
    if (line < static_cast<int>(m_rows.size()) &&
        m_rows[static_cast<std::size_t>(line)] == sourceIndex.row()) {
        return index(line, sourceIndex.column());
    }
    return {};
}

void ZoneFilterModel::sourceRowsAboutToBeInserted(int first, int last)
{
    // While filtering, nothing is announced yet: which of the new rows match is known only once
    // the table holds them.
    if (!filtering()) {
        beginInsertRows({}, first, last);
    }
}

void ZoneFilterModel::sourceRowsInserted(int first, int last)
{
    m_sourceRows += last - first + 1;
    if (!filtering()) {
        endInsertRows();
        return;
    }
    const int count = last - first + 1;
    const int line = lineFrom(first);
    for (auto row = m_rows.begin() + line; row != m_rows.end(); ++row) {
        *row += count;
    }
    std::vector<int> shown;
    for (int row = first; row <= last; ++row) {
        if (accepts(row)) {
            shown.push_back(row);
        }
    }
    if (shown.empty()) {
        return;
    }
    beginInsertRows({}, line, line + static_cast<int>(shown.size()) - 1);
    m_rows.insert(m_rows.begin() + line, shown.cbegin(), shown.cend());
    endInsertRows();
}

void ZoneFilterModel::sourceRowsAboutToBeRemoved(int first, int last)
{
    if (!filtering()) {
        beginRemoveRows({}, first, last);
        return;
    }
    m_removing = {lineFrom(first), lineFrom(last + 1)};
    if (m_removing.first < m_removing.second) {
        beginRemoveRows({}, m_removing.first, m_removing.second - 1);
    }
}

void ZoneFilterModel::sourceRowsRemoved(int first, int last)
{
    m_sourceRows -= last - first + 1;
    if (!filtering()) {
        endRemoveRows();
        return;
    }
    const auto [from, to] = std::exchange(m_removing, {0, 0});
    m_rows.erase(m_rows.begin() + from, m_rows.begin() + to);
    const int count = last - first + 1;
    // The rows behind the gap move up even when no shown line went: after rows 3 to 5 are gone,
    // {2, 9} becomes {2, 6}.
    for (auto row = m_rows.begin() + from; row != m_rows.end(); ++row) {
        *row -= count;
    }
    // Matches the condition under which beginRemoveRows() was called, as the two must come in
    // pairs.
    if (from < to) {
        endRemoveRows();
    }
}

void ZoneFilterModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid()) {
        return;
    }
    const int first = topLeft.row();
    const int last = bottomRight.row();
    // By Qt's convention an empty role list means that every role may have changed.
    const bool textsMayChange = roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
                                roles.contains(ZoneListModel::NameRole) ||
                                roles.contains(ZoneListModel::DescriptionRole);
    if (filtering() && textsMayChange) {
        // A zone whose name or description changed may come into the list or leave it.
        for (int row = first; row <= last; ++row) {
            // Looked up anew for each row, because an earlier turn of the loop may have inserted
            // or removed a line.
            const int line = lineFrom(row);
            const bool shown = line < static_cast<int>(m_rows.size()) &&
                               m_rows[static_cast<std::size_t>(line)] == row;
            const bool wanted = accepts(row);
            if (shown && !wanted) {
                beginRemoveRows({}, line, line);
                m_rows.erase(m_rows.begin() + line);
                endRemoveRows();
            } else if (!shown && wanted) {
                beginInsertRows({}, line, line);
                m_rows.insert(m_rows.begin() + line, row);
                endInsertRows();
            }
        }
    }
    const int from = filtering() ? lineFrom(first) : first;
    const int to = filtering() ? lineFrom(last + 1) - 1 : last;
    if (from <= to) {
        Q_EMIT dataChanged(index(from, topLeft.column()), index(to, bottomRight.column()), roles);
    }
}

} // namespace zonarium
