/*
 * Shows the selected zone's stored history in two places: a compact plot and a line of text below
 * the comment pane, and a separate window made when first asked for. Both are fed by update(),
 * which asks the HistoryKeeper for one view of the zone at the clock's present time and hands out
 * its parts. The constructor fills in two widget pointers of the shared MainWindowUi, which
 * update() then uses. The window is held by a QPointer, so update() passes it over when there is
 * none.
 */
#include "app/ZoneHistoryViews.h"

#include "app/MainWindowUi.h"
#include "app/ZoneListView.h"
#include "core/ZoneTable.h"
#include "history/HistoryKeeper.h"
#include "historyview/HistoryPlot.h"
#include "historyview/ZoneHistoryWindow.h"
#include "platform/Clock.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr qint64 DaySeconds = 24 * 3600;

} // namespace

ZoneHistoryViews::ZoneHistoryViews(HistoryKeeper& history, const ZoneTable& zones,
                                   const Clock& clock, MainWindowUi& ui, QWidget* window)
    : QObject(window), m_history(history), m_zones(zones), m_clock(clock), m_ui(ui),
      m_window(window)
{
    m_ui.dayPlot = new HistoryPlot(m_ui.commentArea);
    m_ui.dayPlot->setObjectName(u"commentHistoryPlot"_s);
    m_ui.dayPlot->setCompact(true);
    m_ui.dayPlot->hide();
    // Wrapped rather than cut off in a narrow window.
    m_ui.busiestLabel = new QLabel(m_ui.commentArea);
    m_ui.busiestLabel->setObjectName(u"commentBusiestLine"_s);
    m_ui.busiestLabel->setWordWrap(true);
    m_ui.busiestLabel->hide();
    // The stretch of 1 gives the comment pane all spare height. Hidden widgets take no room in a
    // layout, so without history the pane fills the whole area.
    auto* layout = new QVBoxLayout(m_ui.commentArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_ui.commentPane, 1);
    layout->addWidget(m_ui.dayPlot);
    layout->addWidget(m_ui.busiestLabel);
}

QString ZoneHistoryViews::unavailableText() const
{
    // The action's check mark tells the two cases apart: still checked, yet nothing to show,
    // points to the log.
    return m_ui.actionKeepHistory->isChecked()
               ? u"Zone history is unavailable (the status log says why)."_s
               : u"Zone history is off: turn it on with View > Keep Zone History."_s;
}

void ZoneHistoryViews::update(bool reread)
{
    const std::optional<int> index = m_ui.zoneList->listIndex();
    // Null when nothing is selected or the index lies past the table's end. It points into the
    // table, so it is used within this call only.
    const ZoneRecord* zone = index && *index < m_zones.count() ? &m_zones.at(*index) : nullptr;
    const QDateTime now = m_clock.now();
    const std::optional<HistoryKeeper::ZoneView> view = m_history.view(zone, now, reread);
    // Without a view nothing is touched: the pane and an open window keep what they show.
    if (!view) {
        return;
    }
    // The bounds span the full 24 hours up to now, however few of them the points cover.
    m_ui.dayPlot->setPoints(view->lastDay, now.addSecs(-DaySeconds), now);
    m_ui.dayPlot->setVisible(!view->lastDay.isEmpty());
    m_ui.busiestLabel->setText(view->busiest);
    m_ui.busiestLabel->setVisible(!view->busiest.isEmpty());

    if (ZoneHistoryWindow* window = m_historyWindow.data()) {
        window->setUnavailableText(unavailableText());
        window->setBackColor(m_ui.zoneList->palette().color(QPalette::Base));
        window->setZone(zone ? zone->name : QString(), zone ? zone->address : QString(),
                        zone ? zone->port : 0);
        // The same zone's means as the pane's: read once for both.
        window->refresh(view->week);
    }
}

void ZoneHistoryViews::showWindow()
{
    if (m_historyWindow.isNull()) {
        // The reader is passed as a function, so the window gets the one the keeper has at the
        // time it asks.
        m_historyWindow = new ZoneHistoryWindow(
            m_clock, [this] { return m_history.reader(); }, m_window);
        // A new window is empty though the selection hasn't moved, so the read is forced.
        // m_historyWindow must be set first, or update() would pass the window over.
        update(true);
    }
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

} // namespace zonarium
