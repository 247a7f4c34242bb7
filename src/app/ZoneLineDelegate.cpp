/*
 * Paints a row in layers: the style draws the item with its text blanked, the latency goes at the
 * right end, and the count and name share what is left. layOutLine() does the column arithmetic
 * from a rectangle and font metrics alone, and paint() draws into the rectangles it returns. The
 * contents come from the model by role on each call, and nothing is kept between calls.
 */
#include "app/ZoneLineDelegate.h"

#include "app/ZoneListModel.h"
#include "core/ZoneTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace zonarium {

int ZoneLineDelegate::tabStop(const QFontMetrics& metrics)
{
    // With an average character width of 7 pixels, a stop comes every 56.
    return 8 * metrics.averageCharWidth();
}

ZoneLineDelegate::LineParts ZoneLineDelegate::layOutLine(const PlayerCount& players,
                                                         const QString& name, const QRect& textRect,
                                                         const QFontMetrics& metrics)
{
    LineParts parts;
    parts.count = shownPlayerCount(players);
    parts.name = name;

    // A count too wide for one column takes the next tab stop, as the TAB itself would.
    const int stop = std::max(1, tabStop(metrics));
    const int gap = metrics.horizontalAdvance(u' ');
    const int countWidth = metrics.horizontalAdvance(parts.count);
    // Rounds the count and its gap up to whole stops. With a stop of 56 and a gap of 4, a count 20
    // wide gives (24 + 55) / 56 = 1, so the column ends at 56; one 60 wide gives 119 / 56 = 2, so
    // it ends at 112.
    const int columnEnd = std::max(1, (countWidth + gap + stop - 1) / stop) * stop;

    // Placed back from the column's end: in the first case above it starts at 56 - 4 - 20 = 32,
    // leaving the last 4 pixels blank.
    parts.countRect = QRect(textRect.left() + columnEnd - gap - countWidth, textRect.top(),
                            countWidth, textRect.height());
    const int nameLeft = textRect.left() + columnEnd;
    // QRect::right() is the last pixel inside, hence the + 1. The floor of 0 keeps the width from
    // going negative when the column is wider than the row.
    parts.nameRect = QRect(nameLeft, textRect.top(), std::max(0, textRect.right() + 1 - nameLeft),
                           textRect.height());
    return parts;
}

void ZoneLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // Fills the copy with the model's text, font and brushes. The text can only be cleared after
    // this, as this call sets it.
    initStyleOption(&opt, index);
    // The line's text is the model's; its parts come by their own roles.
    opt.text.clear();
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    // Draws the background and selection. With the text left in, the line would show twice, once
    // from the style and once from below.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const QFontMetrics metrics(opt.font);
    // The view paints other rows with the same painter, so the font and pen set here must be
    // undone by the restore() at the end.
    painter->save();
    painter->setFont(opt.font);
    const bool selected = (opt.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup group =
        (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QColor fore =
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);

    // The latency sits at the row's right end, in a dimmer shade, and the name stops before it.
    const QString latency = index.data(ZoneListModel::LatencyRole).toString();
    if (!latency.isEmpty()) {
        // The colour that really lies behind the text: the highlight, else the item's own
        // background, else the list's base. dimmed() mixes towards it.
        const QColor back = selected ? opt.palette.color(group, QPalette::Highlight)
                            : opt.backgroundBrush.style() != Qt::NoBrush
                                ? opt.backgroundBrush.color()
                                : opt.palette.color(group, QPalette::Base);
        // A row wider than the list (a long name) still shows it at the list's right edge.
        QRect latencyRect = textRect;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(opt.widget)) {
            // In a viewport 300 wide with characters 7 wide, the right edge is at most 300 - 1 - 3
            // = 296. A row that ends sooner keeps its own edge.
            latencyRect.setRight(std::min(latencyRect.right(), view->viewport()->width() - 1 -
                                                                   metrics.averageCharWidth() / 2));
        }
        painter->setPen(dimmed(fore, back));
        painter->drawText(latencyRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          latency);
        // Ends the name's room one blank before the latency. This must come before layOutLine(),
        // which takes its right edge from textRect.
        textRect.setRight(latencyRect.right() - metrics.horizontalAdvance(latency) -
                          metrics.horizontalAdvance(u' '));
    }
    const LineParts parts =
        layOutLine(index.data(ZoneListModel::PlayersRole).value<PlayerCount>(),
                   index.data(ZoneListModel::NameRole).toString(), textRect, metrics);
    painter->setPen(fore);
    painter->drawText(parts.countRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                      parts.count);
    painter->drawText(parts.nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      parts.name);
    painter->restore();
}

QColor ZoneLineDelegate::dimmed(const QColor& fore, const QColor& back)
{
    // Two thirds of the way from the back colour to the text's: plainly quieter, still legible.
    const auto mix = [](int f, int b) { return (2 * f + b) / 3; };
    // Black text (0) on white (255) gives (0 + 255) / 3 = 85 in each channel. The result lies
    // between the two colours, so it stays within 0 to 255.
    return QColor(mix(fore.red(), back.red()), mix(fore.green(), back.green()),
                  mix(fore.blue(), back.blue()));
}

QSize ZoneLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The height follows the font alone, with two pixels to spare. The width stays the base
    // class's and makes no allowance for the latency, which isn't in the line's text.
    size.setHeight(QFontMetrics(option.font).height() + 2);
    return size;
}

bool ZoneLineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString tip = index.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty()) {
        // Without this, the tip of a row left just before could stay up over one that has none.
        QToolTip::hideText();
    } else {
        // The conversion escapes markup characters and turns line ends into breaks, while
        // WhiteSpaceNormal lets long lines wrap. Passing the row's rectangle makes the tip go away
        // once the mouse leaves the row.
        QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal),
                           view, option.rect);
    }
    return true;
}

} // namespace zonarium
