#include "app/ZoneFilterModel.h"

#include "app/ZoneListModel.h"

namespace zonarium {

ZoneFilterModel::ZoneFilterModel(ZoneListModel& zones, QObject* parent)
    : QSortFilterProxyModel(parent), m_zones(&zones)
{
    setSourceModel(&zones);
}

void ZoneFilterModel::setFilterText(const QString& text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    // One pass over the table and one layout change: refiltering row by row would tell the
    // view of every run of hidden rows on its own, which a long list can't afford per key.
    invalidate();
}

bool ZoneFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const
{
    if (m_text.isEmpty()) {
        return true;
    }
    const ZoneRecord* zone = m_zones->zoneAt(sourceRow);
    return zone != nullptr && zoneMatches(*zone, m_text);
}

} // namespace zonarium
