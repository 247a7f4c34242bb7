#pragma once

#include "core/PlayerCount.h"

#include <QStyledItemDelegate>

namespace zonarium {

// Draws a zone line as two columns, from the model's PlayersRole and NameRole: the player
// count right-aligned in a column as wide as the list box's standard tab stop (every eight
// average character widths), and the name after it, so the names line up and the counts'
// last digits too. A zone's ping latency (LatencyRole), when known, is drawn dimmer at the
// row's right end.
class ZoneLineDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Shows the row's tooltip as plain text: a zone's name is never read as markup.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static int tabStop(const QFontMetrics& metrics);
    // The shade a zone's latency is drawn in: the text colour moved towards the back colour.
    static QColor dimmed(const QColor& fore, const QColor& back);

    // Where the parts of a line go within the row's text rectangle.
    struct LineParts
    {
        // The count as the line's text shows it, after a blank (" 25").
        QString count;
        QString name;
        // Exactly as wide as the count's text, ending a blank before the count column ends.
        QRect countRect;
        // From the end of the count column to the end of the row.
        QRect nameRect;
    };
    static LineParts layOutLine(const PlayerCount& players, const QString& name,
                                const QRect& textRect, const QFontMetrics& metrics);
};

} // namespace zonarium
