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
    m_ui.findEdit = new QLineEdit(m_ui.listPane);
    m_ui.findEdit->setObjectName(u"findEdit"_s);
    m_ui.findEdit->setPlaceholderText(u"Find zones by name or description"_s);
    m_ui.findEdit->setClearButtonEnabled(true);
    m_ui.findEdit->hide();
    QWidget::setTabOrder(m_ui.findEdit, m_ui.zoneList);
    connect(m_ui.findEdit, &QLineEdit::textChanged, this, &MainWindow::filterZoneList);
    // Esc in the box, or in the list after choosing a line there, ends the search.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_ui.findEdit), static_cast<QWidget*>(m_ui.zoneList)}) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget);
        escape->setContext(Qt::WidgetShortcut);
        connect(escape, &QShortcut::activated, this, &MainWindow::closeFindBox);
    }
}

void MainWindow::showFindBox()
{
    if (m_ui.findEdit->isHidden()) {
        m_ui.findEdit->show();
    }
    m_ui.findEdit->setFocus(Qt::ShortcutFocusReason);
    m_ui.findEdit->selectAll();
}

void MainWindow::closeFindBox()
{
    if (m_ui.findEdit->isHidden()) {
        return;
    }
    m_ui.findEdit->clear();
    m_findSelection = QPersistentModelIndex();
    m_ui.findEdit->hide();
    m_ui.zoneList->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::isZoneListFiltered() const
{
    return !m_filterModel->filterText().isEmpty();
}

int MainWindow::unfilteredTopIndex() const
{
    if (!isZoneListFiltered()) {
        return m_ui.zoneList->topIndex();
    }
    return m_unfilteredTop.isValid() ? m_unfilteredTop.row() : 0;
}

void MainWindow::filterZoneList(const QString& text)
{
    const int selected = m_ui.zoneList->listIndex();
    if (selected >= 0) {
        m_findSelection = m_model->index(selected);
    }
    if (!isZoneListFiltered()) {
        m_unfilteredTop = m_model->index(m_ui.zoneList->topIndex());
    }
    m_filterModel->setFilterText(text);
    // A zone the text hid comes back selected when a later text shows it again.
    if (m_ui.zoneList->listIndex() < 0 && m_findSelection.isValid()) {
        m_ui.zoneList->setListIndex(m_findSelection.row(), false);
    }
    if (!isZoneListFiltered()) {
        // The whole list comes back where it stood, scrolled only to show the selection.
        m_ui.zoneList->setTopIndex(m_unfilteredTop.isValid() ? m_unfilteredTop.row() : 0);
        m_unfilteredTop = QPersistentModelIndex();
    } else {
        m_ui.zoneList->scrollToTop();
    }
    if (m_ui.zoneList->listIndex() >= 0) {
        m_ui.zoneList->scrollTo(m_ui.zoneList->currentIndex());
    }
    updateCommentPane();
}

} // namespace zonarium
