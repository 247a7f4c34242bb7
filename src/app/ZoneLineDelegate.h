#pragma once

#include <QStyledItemDelegate>

namespace zonarium {

// Draws a zone line with its TAB as a gap to the list box's standard tab stop (every eight
// average character widths), so the names line up in a column after the counts.
class ZoneLineDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static int tabStop(const QFont& font);
};

} // namespace zonarium
