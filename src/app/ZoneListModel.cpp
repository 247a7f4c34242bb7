#include "app/ZoneListModel.h"

namespace zonarium {

ZoneListModel::ZoneListModel(ZoneTable& zones, QObject* parent)
    : QAbstractListModel(parent), m_zones(zones)
{
    m_zones.setObserver(this);
}

ZoneListModel::~ZoneListModel()
{
    m_zones.setObserver(nullptr);
}

int ZoneListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_zones.ZoneCount();
}

QVariant ZoneListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_zones.ZoneCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return ZoneLine(m_zones.row(index.row() + 1));
    }
    return {};
}

void ZoneListModel::zonesAboutToBeReset()
{
    beginResetModel();
}

void ZoneListModel::zonesReset()
{
    endResetModel();
}

void ZoneListModel::rowAboutToBeAppended(int row)
{
    beginInsertRows({}, row - 1, row - 1);
}

void ZoneListModel::rowAppended()
{
    endInsertRows();
}

void ZoneListModel::rowAboutToBeRemoved(int row)
{
    beginRemoveRows({}, row - 1, row - 1);
}

void ZoneListModel::rowRemoved()
{
    endRemoveRows();
}

void ZoneListModel::rowsChanged(int first, int last)
{
    Q_EMIT dataChanged(index(first - 1), index(last - 1), {Qt::DisplayRole});
}

} // namespace zonarium
