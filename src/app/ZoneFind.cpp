/*
 * Runs the Find box: each change of its text goes through filter(), which narrows the list and
 * then restores selection and scroll position. Two places are remembered as table indexes, the
 * zone last selected and the top line from before the search, since line numbers change with the
 * text. Closing the box clears its text, which brings the whole list back by the same path.
 */
#include "app/ZoneFind.h"

#include "app/ZoneFilterModel.h"
#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"

#include <QLineEdit>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace zonarium {

ZoneFind::ZoneFind(ZoneListView& list, ZoneListModel& model, ZoneFilterModel& filter,
                   QWidget* boxParent, QObject* parent)
    : QObject(parent), m_list(list), m_model(model), m_filter(filter),
      m_box(new QLineEdit(boxParent))
{
    m_box->setObjectName(u"findEdit"_s);
    m_box->setPlaceholderText(u"Find zones by name or description"_s);
    m_box->setClearButtonEnabled(true);
    m_box->hide();
    QWidget::setTabOrder(m_box, &m_list);
    connect(m_box, &QLineEdit::textChanged, this, &ZoneFind::filter);
    // Esc in the box, or in the list after choosing a line there, ends the search.
    for (QWidget* widget : {static_cast<QWidget*>(m_box), static_cast<QWidget*>(&m_list)}) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget);
        // Each shortcut works only while its own widget has the focus, so the two don't compete
        // and Esc elsewhere is left alone.
        escape->setContext(Qt::WidgetShortcut);
        connect(escape, &QShortcut::activated, this, &ZoneFind::close);
    }
}

void ZoneFind::show()
{
    if (m_box->isHidden()) {
        m_box->show();
    }
    m_box->setFocus(Qt::ShortcutFocusReason);
    m_box->selectAll();
}

void ZoneFind::close()
{
    if (m_box->isHidden()) {
        return;
    }
    // Clearing a text runs filter() at once, which still needs m_selection; that is why it is
    // dropped only afterwards.
    m_box->clear();
    m_selection = QPersistentModelIndex();
    m_box->hide();
    m_list.setFocus(Qt::OtherFocusReason);
}

bool ZoneFind::isFiltering() const
{
    return !m_filter.filterText().isEmpty();
}

std::optional<int> ZoneFind::unfilteredTopIndex() const
{
    if (!isFiltering()) {
        return m_list.topIndex();
    }
    return m_unfilteredTop.isValid() ? std::optional<int>(m_unfilteredTop.row()) : std::nullopt;
}

void ZoneFind::filter(const QString& text)
{
    // With nothing selected the old value stays, so a zone hidden by one text is still known at
    // the next.
    if (const std::optional<int> selected = m_list.listIndex()) {
        m_selection = m_model.index(*selected);
    }
    // The filter still has its previous text here, so the top line is saved only as a search
    // begins, not at each key.
    if (!isFiltering()) {
        m_unfilteredTop = m_model.index(m_list.topIndex().value_or(0));
    }
    m_filter.setFilterText(text);
    // A zone the text hid comes back selected when a later text shows it again.
    if (!m_list.listIndex() && m_selection.isValid()) {
        m_list.setListIndex(m_selection.row(), false);
    }
    if (!isFiltering()) {
        // The whole list comes back where it stood, scrolled only to show the selection.
        m_list.setTopIndex(m_unfilteredTop.isValid() ? m_unfilteredTop.row() : 0);
        m_unfilteredTop = QPersistentModelIndex();
    } else {
        m_list.scrollToTop();
    }
    if (m_list.listIndex()) {
        m_list.scrollTo(m_list.currentIndex());
    }
    Q_EMIT filtered();
}

} // namespace zonarium
