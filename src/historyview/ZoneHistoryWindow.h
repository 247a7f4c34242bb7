#pragma once

#include <QString>
#include <QWidget>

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
// weekday hours. It reads the history it is given and never opens a file itself; the main
// window tells it which zone is selected and when a batch was stored.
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

    // clock gives the present for the spans. With a parent it is still a window of its own,
    // closed with the parent.
    explicit ZoneHistoryWindow(const Clock& clock, QWidget* parent = nullptr);

    // The history to read, or null with the line to show instead (history off or unavailable).
    void setHistory(ZoneHistory* history, const QString& whyNone);
    // The zone to show (no address: none). The zone shown already is not read again.
    void showZone(const QString& name, const QString& address, quint16 port);
    // Reads the zone's history again, as after a stored batch.
    void refresh();
    // The empty end of the heat map's colours: the zone list's back colour.
    void setBackColor(const QColor& color);

    Span span() const;
    void setSpan(Span span);

private:
    void showMessage(const QString& text);
    void readSpan();

    const Clock& m_clock;
    ZoneHistory* m_history = nullptr;
    QString m_whyNone;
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
