#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace zonarium {

class Clock;
class HistoryKeeper;
class ZoneHistoryWindow;
class ZoneListView;
class ZoneTable;
struct MainWindowUi;

// Zone history in view: the selected zone's last 24 hours and busiest time below its comment,
// and View > Zone History..., both following the selection and each stored batch.
class ZoneHistoryViews final : public QObject
{
    Q_OBJECT

public:
    // Makes the plot and the busiest line below the comment pane, in its area of ui.
    ZoneHistoryViews(HistoryKeeper& history, const ZoneTable& zones, const Clock& clock,
                     MainWindowUi& ui, QWidget* window);

    // The selected zone's history again; reread false when only the selection moved, which
    // reads it again only for another zone or minute.
    void update(bool reread);
    // Opens the Zone History window, or brings the open one to the front.
    void showWindow();

private:
    // Why there is no history to show: off, or its file unusable.
    QString unavailableText() const;

    HistoryKeeper& m_history;
    const ZoneTable& m_zones;
    const Clock& m_clock;
    MainWindowUi& m_ui;
    QWidget* m_window;
    QPointer<ZoneHistoryWindow> m_historyWindow;
};

} // namespace zonarium
