#pragma once

#include "history/BusiestHours.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QRadioButton;
class QStackedWidget;

namespace zonarium {

class Clock;
class HistoryPlot;
class WeekHeatMap;
class ZoneHistory;

// "Zone History": one zone's player counts over the last day, week or month and its busy
// weekday hours. It reads the history it is handed and never opens a file itself; the main
// window tells it which zone is selected and when to read again (a batch stored).
class ZoneHistoryWindow final : public QWidget
{
    Q_OBJECT

public:
    enum class Span
    {
        Day,
        Week,
        Month,
    };

    // clock gives the present for the spans; history the history to read at each reading,
    // null while there is none (its reader can be replaced at any time). With a parent it is
    // still a window of its own, closed with the parent.
    ZoneHistoryWindow(const Clock& clock, std::function<ZoneHistory*()> history,
                      QWidget* parent = nullptr);

    // What to say while there is no history (off, or its file unusable).
    void setUnavailableText(const QString& text);
    // The zone to show from the next reading on (no address: none).
    void setZone(const QString& name, const QString& address, quint16 port);
    // Reads the zone's history: after another zone was set, or a batch stored.
    // week: the zone's weekday x hour means when the caller read them already.
    void refresh(const std::optional<WeekHours>& week = std::nullopt);
    // The empty end of the heat map's colours: the zone list's back colour.
    void setBackColor(const QColor& color);

    Span span() const;
    void setSpan(Span span);

private:
    void showMessage(const QString& text);
    void readSpan();

    const Clock& m_clock;
    std::function<ZoneHistory*()> m_history;
    QString m_unavailableText;
    QString m_name;
    QString m_address;
    quint16 m_port = 0;

    // Controls, also by these object names.
    QButtonGroup* m_spanGroup = nullptr;
    QRadioButton* m_dayButton = nullptr;
    QRadioButton* m_weekButton = nullptr;
    QRadioButton* m_monthButton = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_historyPage = nullptr;
    HistoryPlot* m_plot = nullptr;
    QLabel* m_busiestLabel = nullptr;
    QLabel* m_heatMapTitle = nullptr;
    WeekHeatMap* m_heatMap = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace zonarium
