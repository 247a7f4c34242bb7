/*
 * Builds a window of two stacked pages, one with the plot and heat map and one with a plain
 * message, and chooses between them at each full reading. refresh() checks the history and the
 * zone, fills the heat map and ends in readSpan(), which alone fills the plot; a span button goes
 * to readSpan() directly. setZone() and setUnavailableText() only store their values, so they show
 * after the next refresh(). The history pointer is fetched anew for each reading and not kept.
 */
#include "historyview/ZoneHistoryWindow.h"

#include "history/ZoneHistory.h"
#include "historyview/HistoryPlot.h"
#include "historyview/WeekHeatMap.h"
#include "platform/Clock.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Spans are counted back in elapsed seconds from the present, so a day is the last 24 hours, not
// the time since midnight.
constexpr qint64 DaySeconds = 24 * 3600;

} // namespace

ZoneHistoryWindow::ZoneHistoryWindow(const Clock& clock, std::function<ZoneHistory*()> history,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), m_clock(clock), m_history(std::move(history))
{
    setObjectName(u"zoneHistoryWindow"_s);
    // Closing deletes the window: it has to be created with new, and a plain pointer kept
    // elsewhere dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Zone History"_s);

    m_dayButton = named(new QRadioButton(u"&Day"_s, this), u"dayButton"_s);
    m_weekButton = named(new QRadioButton(u"&Week"_s, this), u"weekButton"_s);
    m_monthButton = named(new QRadioButton(u"&Month"_s, this), u"monthButton"_s);
    m_spanGroup = new QButtonGroup(this);
    // The ids are the Span values themselves, which lets span() cast the checked id back and
    // setSpan() find its button.
    m_spanGroup->addButton(m_dayButton, static_cast<int>(Span::Day));
    m_spanGroup->addButton(m_weekButton, static_cast<int>(Span::Week));
    m_spanGroup->addButton(m_monthButton, static_cast<int>(Span::Month));
    // Checked before idToggled is connected, so this first choice starts no reading while the plot
    // does not exist yet.
    m_dayButton->setChecked(true);
    connect(m_spanGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // Changing the span toggles two buttons, the old one off and the new one on; reacting to
        // the checked one alone gives a single reading.
        if (checked) {
            readSpan();
        }
    });

    m_pages = named(new QStackedWidget(this), u"historyPages"_s);
    m_historyPage = named(new QWidget(m_pages), u"historyPage"_s);
    m_plot = named(new HistoryPlot(m_historyPage), u"historyPlot"_s);
    m_busiestLabel = named(new QLabel(m_historyPage), u"busiestLabel"_s);
    m_heatMapTitle = named(new QLabel(u"Mean players by weekday and hour (local time); "
                                      u"hatched: nothing recorded"_s,
                                      m_historyPage),
                           u"heatMapTitle"_s);
    m_heatMapTitle->setWordWrap(true);
    m_heatMap = named(new WeekHeatMap(m_historyPage), u"weekHeatMap"_s);
    m_message = named(new QLabel(m_pages), u"historyMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_pages->addWidget(m_historyPage);
    m_pages->addWidget(m_message);

    auto* spans = new QHBoxLayout;
    for (QRadioButton* button : {m_dayButton, m_weekButton, m_monthButton}) {
        spans->addWidget(button);
    }
    spans->addStretch(1);
    auto* page = new QVBoxLayout(m_historyPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_plot, 3);
    page->addWidget(m_busiestLabel);
    page->addSpacing(fontMetrics().lineSpacing() / 2);
    page->addWidget(m_heatMapTitle);
    page->addWidget(m_heatMap, 2);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(spans);
    whole->addWidget(m_pages, 1);

    auto* close = new QShortcut(Qt::Key_Escape, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    // Roomier than the least its plot and map need.
    resize(sizeHint() * 1.25);
    // Calls m_history() already, so the function must work during construction. With no address
    // set yet, this ends on the message page with the span buttons disabled.
    refresh();
}

void ZoneHistoryWindow::setUnavailableText(const QString& text)
{
    m_unavailableText = text;
}

void ZoneHistoryWindow::setZone(const QString& name, const QString& address, quint16 port)
{
    m_name = name;
    m_address = address;
    m_port = port;
}

void ZoneHistoryWindow::setBackColor(const QColor& color)
{
    m_heatMap->setBackColor(color);
}

ZoneHistoryWindow::Span ZoneHistoryWindow::span() const
{
    // checkedId() is -1 when no button is checked; max() turns that into 0, which is Span::Day.
    return static_cast<Span>(std::max(0, m_spanGroup->checkedId()));
}

void ZoneHistoryWindow::setSpan(Span span)
{
    // Works through the button, so a new span is read by the idToggled handler, while setting the
    // current span again reads nothing.
    m_spanGroup->button(static_cast<int>(span))->setChecked(true);
}

void ZoneHistoryWindow::showMessage(const QString& text)
{
    m_message->setText(text);
    m_pages->setCurrentWidget(m_message);
    for (QAbstractButton* button : m_spanGroup->buttons()) {
        button->setEnabled(false);
    }
}

void ZoneHistoryWindow::refresh(const std::optional<WeekHours>& known)
{
    setWindowTitle(m_address.isEmpty() ? u"Zone History"_s : u"Zone History - "_s + m_name);
    ZoneHistory* history = m_history();
    // Checked before the address, so an unusable history is reported even when no zone is
    // selected.
    if (history == nullptr || !history->isOpen()) {
        showMessage(m_unavailableText.isEmpty() ? u"Zone history is unavailable."_s : m_unavailableText);
        return;
    }
    if (m_address.isEmpty()) {
        showMessage(u"Select a zone in the list to see its history."_s);
        return;
    }
    // A week passed in must belong to the zone last given to setZone(): the plot is read by that
    // address, and nothing here compares the two.
    const WeekHours week = known ? *known : history->weekHours(m_address, m_port);
    if (std::all_of(week.hoursSeen.cbegin(), week.hoursSeen.cend(), [](int seen) { return seen == 0; })) {
        showMessage(u"No history of this zone yet"_s);
        return;
    }
    m_heatMap->setWeek(week);
    const QString busiest = busiestLine(week);
    m_busiestLabel->setText(busiest);
    m_busiestLabel->setVisible(!busiest.isEmpty());
    for (QAbstractButton* button : m_spanGroup->buttons()) {
        button->setEnabled(true);
    }
    m_pages->setCurrentWidget(m_historyPage);
    readSpan();
}

void ZoneHistoryWindow::readSpan()
{
    ZoneHistory* history = m_history();
    // Repeats the checks of refresh(), because a span button or setSpan() can lead here without it
    // and the history may have gone since the last reading.
    if (history == nullptr || !history->isOpen() || m_address.isEmpty()) {
        return;
    }
    // Taken once, so that the query and the plot's axis end at the same moment.
    const QDateTime now = m_clock.now().toUTC();
    switch (span()) {
    case Span::Day: {
        m_plot->setPoints(history->lastDay(m_address, m_port, now), now.addSecs(-DaySeconds), now);
        m_plot->setEmptyText(u"Nothing recorded in the last 24 hours"_s);
        break;
    }
    case Span::Week:
    case Span::Month: {
        const int days = span() == Span::Week ? 7 : 30;
        const QDateTime from = now.addSecs(-days * DaySeconds);
        m_plot->setHours(history->hours(m_address, m_port, from, now), from, now);
        m_plot->setEmptyText(u"Nothing recorded in the last %1 days"_s.arg(days));
        break;
    }
    }
}

} // namespace zonarium
