/*
 * Shows a model's rows one line each and answers callers in rows of the source table, even while a
 * proxy model hides some of them. lineOf and listIndexOf convert between table rows and box lines,
 * and selection, scrolling and hit-testing go through them. A top row set while the list is hidden
 * waits in m_pendingTop until showEvent has let the layout happen. The event handlers keep the
 * right button and Enter from QListView, and a selection on a line about to be removed is cleared
 * first.
 */
#include "app/ZoneListView.h"

#include <QAbstractProxyModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace zonarium {

ZoneListView::ZoneListView(QWidget* parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view may measure one item and use its size for the rest, so the delegate has to give
    // every line the same height.
    setUniformItemSizes(true);
    // topIndex reads the scroll bar's value as a line number, which holds only while the list
    // scrolls by whole items.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
}

// Counts the table's rows, not the lines shown: when a proxy lets 4 of 10 rows through, this gives
// 10 and lineCount gives 4.
int ZoneListView::rowCount() const
{
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model());
    if (proxy != nullptr) {
        return proxy->sourceModel() == nullptr ? 0 : proxy->sourceModel()->rowCount();
    }
    return lineCount();
}

QModelIndex ZoneListView::lineOf(int index) const
{
    // The range check also guards the proxy branch below: a proxy without a source has a row count
    // of 0, so no index gets as far as sourceModel()->index().
    if (model() == nullptr || index < 0 || index >= rowCount()) {
        return {};
    }
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model());
    return proxy != nullptr ? proxy->mapFromSource(proxy->sourceModel()->index(index, 0))
                            : model()->index(index, 0);
}

std::optional<int> ZoneListView::listIndexOf(const QModelIndex& line) const
{
    // mapToSource expects an index of the proxy itself, so one that belongs to another model, such
    // as the source, is turned away here.
    if (!line.isValid() || line.model() != model()) {
        return std::nullopt;
    }
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model());
    return proxy != nullptr ? proxy->mapToSource(line).row() : line.row();
}

int ZoneListView::lineFrom(int index) const
{
    const QModelIndex shown = lineOf(index);
    if (shown.isValid()) {
        return shown.row();
    }
    // The lines keep the table's order: the first one at or after the row by bisection.
    int low = 0;
    int high = lineCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (listIndexOf(model()->index(middle, 0)).value_or(-1) < index) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // A row after the last one shown leaves low at lineCount(), which is pulled back to the last
    // line. With no lines this is min(0, -1), the -1 that setTopIndex checks for.
    return std::min(low, lineCount() - 1);
}

std::optional<int> ZoneListView::listIndex() const
{
    if (selectionModel() == nullptr) {
        return std::nullopt;
    }
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? std::nullopt : listIndexOf(selected.first());
}

void ZoneListView::setListIndex(int index, bool ensureVisible)
{
    if (model() == nullptr || selectionModel() == nullptr) {
        return;
    }
    const QModelIndex line = lineOf(index);
    if (!line.isValid()) {
        // An index out of range and a row hidden by the proxy both end here, so passing -1 is a
        // way to deselect.
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect);
    if (ensureVisible) {
        scrollTo(line);
    }
}

std::optional<int> ZoneListView::listIndexAt(QPoint position) const
{
    return listIndexOf(indexAt(position));
}

QList<int> ZoneListView::rowsInView() const
{
    QList<int> rows;
    if (model() == nullptr || !isVisible()) {
        return rows;
    }
    const QRect shown = viewport()->rect();
    for (QModelIndex line = indexAt(shown.topLeft()); line.isValid();
         line = model()->index(line.row() + 1, 0)) {
        // A line that is only partly in view still intersects and is counted; the first one wholly
        // outside ends the walk.
        if (!visualRect(line).intersects(shown)) {
            break;
        }
        if (const std::optional<int> row = listIndexOf(line)) {
            rows.append(*row);
        }
    }
    return rows;
}

std::optional<int> ZoneListView::topIndex() const
{
    // The scroll bar doesn't know of a waiting request yet, so the request is reported and a
    // hidden list reads back what was set.
    if (m_pendingTop) {
        return m_pendingTop;
    }
    return model() == nullptr ? std::nullopt
                              : listIndexOf(model()->index(verticalScrollBar()->value(), 0));
}

void ZoneListView::setTopIndex(int index)
{
    if (model() == nullptr || index < 0 || index >= rowCount()) {
        return;
    }
    if (!isVisible()) {
        m_pendingTop = index;
        return;
    }
    // A newer request made while the list is visible replaces a waiting one; otherwise the timer
    // started in showEvent would scroll back to the old row.
    m_pendingTop.reset();
    const int line = lineFrom(index);
    if (line >= 0) {
        scrollTo(model()->index(line, 0), QAbstractItemView::PositionAtTop);
    }
}

void ZoneListView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (m_pendingTop) {
        // Items are laid out after the show; scroll once they are.
        QTimer::singleShot(0, this, [this] {
            // The request is taken out before it is carried out. If the list has been hidden again
            // by now, setTopIndex simply stores it for the next show.
            if (const std::optional<int> top = std::exchange(m_pendingTop, std::nullopt)) {
                setTopIndex(*top);
            }
        });
    }
}

int ZoneListView::lineCount() const
{
    return model() == nullptr ? 0 : model()->rowCount();
}

void ZoneListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (const std::optional<int> row = listIndexAt(event->position().toPoint())) {
            // No scrolling here, so the line stays under the pointer that picked it.
            setListIndex(*row, false);
        }
        return;
    }
    QListView::mousePressEvent(event);
}

void ZoneListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The right button is the pop-up menu's alone; the view would otherwise move the selection.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void ZoneListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a quick pair as a double-click, so the right button has to
    // be held back here as well as in mousePressEvent.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void ZoneListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Q_EMIT enterPressed();
        return;
    }
    QListView::keyPressEvent(event);
}

void ZoneListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // Removing the selected line leaves no line selected; the view would otherwise move
    // the selection to a neighbour.
    const int current = currentIndex().row();
    // With no current line the row is -1, which lies outside the removed range.
    if (current >= start && current <= end) {
        selectionModel()->clear();
    }
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void ZoneListView::setEmptyHint(const QString& hint)
{
    if (hint != m_emptyHint) {
        m_emptyHint = hint;
        viewport()->update();
    }
}

void ZoneListView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // This counts lines, so the hint also appears when a proxy hides every row of a filled table.
    if (m_emptyHint.isEmpty() || (model() != nullptr && model()->rowCount() > 0)) {
        return;
    }
    QPainter painter(viewport());
    QColor colour = palette().color(QPalette::Text);
    colour.setAlphaF(0.6f);
    painter.setPen(colour);
    const QRect area = viewport()->rect().adjusted(12, 12, -12, -12);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, m_emptyHint);
}

} // namespace zonarium
