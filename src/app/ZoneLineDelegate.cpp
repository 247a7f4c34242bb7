#include "app/ZoneLineDelegate.h"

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
    return 8 * metrics.averageCharWidth();
}

ZoneLineDelegate::LineParts ZoneLineDelegate::layOutLine(const QString& line,
                                                         const QRect& textRect,
                                                         const QFontMetrics& metrics)
{
    LineParts parts;
    const qsizetype tab = line.indexOf(u'\t');
    parts.count = tab < 0 ? QString() : line.left(tab);
    parts.name = tab < 0 ? line : line.mid(tab + 1);

    // A count too wide for one column takes the next tab stop, as the TAB itself would.
    const int stop = std::max(1, tabStop(metrics));
    const int gap = metrics.horizontalAdvance(u' ');
    const int countWidth = metrics.horizontalAdvance(parts.count);
    const int columnEnd = std::max(1, (countWidth + gap + stop - 1) / stop) * stop;

    parts.countRect = QRect(textRect.left() + columnEnd - gap - countWidth, textRect.top(),
                            countWidth, textRect.height());
    const int nameLeft = textRect.left() + columnEnd;
    parts.nameRect = QRect(nameLeft, textRect.top(), std::max(0, textRect.right() + 1 - nameLeft),
                           textRect.height());
    return parts;
}

void ZoneLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const LineParts parts = layOutLine(text, textRect, QFontMetrics(opt.font));
    painter->save();
    painter->setFont(opt.font);
    const bool selected = (opt.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup group =
        (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->setPen(
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(parts.countRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                      parts.count);
    painter->drawText(parts.nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      parts.name);
    painter->restore();
}

QSize ZoneLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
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
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal),
                           view, option.rect);
    }
    return true;
}

} // namespace zonarium
