/*
 * Shows text lines from a string list model that the view owns, adding at the end and removing at
 * the front.
 */
#include "app/StatusLogView.h"

#include <QStringListModel>

namespace zonarium {

StatusLogView::StatusLogView(QWidget* parent)
    : QListView(parent), m_lines(new QStringListModel(this))
{
    setModel(m_lines);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int StatusLogView::count() const
{
    return m_lines->rowCount();
}

QString StatusLogView::text(int row) const
{
    return m_lines->data(m_lines->index(row), Qt::DisplayRole).toString();
}

QRect StatusLogView::lineRect(int row) const
{
    return visualRect(m_lines->index(row));
}

void StatusLogView::append(const QString& line)
{
    const int row = m_lines->rowCount();
    // The new row starts as an empty string, which setData() then fills.
    m_lines->insertRows(row, 1);
    const QModelIndex added = m_lines->index(row);
    m_lines->setData(added, line, Qt::DisplayRole);
    scrollTo(added, QAbstractItemView::PositionAtTop);
}

void StatusLogView::removeFirst()
{
    // On an empty log the model refuses the removal and nothing changes.
    m_lines->removeRows(0, 1);
}

} // namespace zonarium
