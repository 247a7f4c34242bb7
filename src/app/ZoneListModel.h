#pragma once

#include "core/ZoneTable.h"

#include <QAbstractListModel>

namespace zonarium {

// The zone list as the list box sees it: one line per row, so it always holds exactly
// ZoneCount lines.
class ZoneListModel final : public QAbstractListModel, private ZoneTableObserver
{
    Q_OBJECT

public:
    explicit ZoneListModel(ZoneTable& zones, QObject* parent = nullptr);
    ~ZoneListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void zonesAboutToBeReset() override;
    void zonesReset() override;
    void rowAboutToBeAppended(int row) override;
    void rowAppended() override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved() override;
    void rowsChanged(int first, int last) override;

    ZoneTable& m_zones;
};

} // namespace zonarium
