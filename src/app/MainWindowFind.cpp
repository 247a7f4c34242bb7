// Edit > Find...: the box over the zone list that narrows it to the zones holding a text.
#include "app/MainWindow.h"

#include "app/ZoneFilterModel.h"
#include "app/ZoneListModel.h"
#include "app/ZoneListView.h"

#include <QLineEdit>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::createFindBox()
{
    m_findEdit = new QLineEdit(m_listPane);
    m_findEdit->setObjectName(u"findEdit"_s);
    m_findEdit->setPlaceholderText(u"Find zones by name or description"_s);
    m_findEdit->setClearButtonEnabled(true);
    m_findEdit->hide();
    QWidget::setTabOrder(m_findEdit, m_zoneList);
    connect(m_findEdit, &QLineEdit::textChanged, this, &MainWindow::filterZoneList);
    // Esc in the box, or in the list after choosing a line there, ends the search.
    for (QWidget* widget : {static_cast<QWidget*>(m_findEdit), static_cast<QWidget*>(m_zoneList)}) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget);
        escape->setContext(Qt::WidgetShortcut);
        connect(escape, &QShortcut::activated, this, &MainWindow::closeFindBox);
    }
}

void MainWindow::showFindBox()
{
    if (m_findEdit->isHidden()) {
        m_findEdit->show();
    }
    m_findEdit->setFocus(Qt::ShortcutFocusReason);
    m_findEdit->selectAll();
}

void MainWindow::closeFindBox()
{
    if (m_findEdit->isHidden()) {
        return;
    }
    m_findEdit->clear();
    m_findSelection = QPersistentModelIndex();
    m_findEdit->hide();
    m_zoneList->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::isZoneListFiltered() const
{
    return !m_filterModel->filterText().isEmpty();
}

int MainWindow::unfilteredTopIndex() const
{
    if (!isZoneListFiltered()) {
        return m_zoneList->topIndex();
    }
    return m_unfilteredTop.isValid() ? m_unfilteredTop.row() : 0;
}

void MainWindow::filterZoneList(const QString& text)
{
    const int selected = m_zoneList->listIndex();
    if (selected >= 0) {
        m_findSelection = m_model->index(selected);
    }
    if (!isZoneListFiltered()) {
        m_unfilteredTop = m_model->index(m_zoneList->topIndex());
    }
    m_filterModel->setFilterText(text);
    // A zone the text hid comes back selected when a later text shows it again.
    if (m_zoneList->listIndex() < 0 && m_findSelection.isValid()) {
        m_zoneList->setListIndex(m_findSelection.row(), false);
    }
    if (!isZoneListFiltered()) {
        // The whole list comes back where it stood, scrolled only to show the selection.
        m_zoneList->setTopIndex(m_unfilteredTop.isValid() ? m_unfilteredTop.row() : 0);
        m_unfilteredTop = QPersistentModelIndex();
    } else {
        m_zoneList->scrollToTop();
    }
    if (m_zoneList->listIndex() >= 0) {
        m_zoneList->scrollTo(m_zoneList->currentIndex());
    }
    updateCommentPane();
}

} // namespace zonarium
