#pragma once

#include "directory/DirectoryClient.h"
#include "directory/ZoneListMerge.h"

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace zonarium {

// What a download shows of itself: the stage by the download button's colour.
enum class DownloadColor
{
    Normal,
    Yellow,
    Green,
    Red
};

// The lists a merge follows: zones named in the hate list are left out, those named in the
// frozen (H.Z.N.P.) list keep their player count.
struct MergeLists
{
    QString hate;
    QString frozen;
};

// Where a download goes and how long downloads and pauses last, as set at the moment.
struct DownloadSettings
{
    QString host;
    quint16 port = 0;
    quint8 downloadTime = 0;
    quint8 pauseTime = 0;
};

// Runs downloads for the download button and the automatic-download timer: starts and
// stops them, counts the timer's seconds, merges a whole list into the zone table, and says
// what to show at each step.
class DownloadController final : public QObject, private DirectoryEvents
{
    Q_OBJECT

public:
    enum class State
    {
        Idle,
        // The server's name is being looked up.
        Resolving,
        // The hello is out; the server's key is awaited.
        Connecting,
        // The server answered; the list is being collected.
        Receiving,
        // The server said goodbye: the download is over, and the connection stays open until
        // the next press stops it.
        Stopping
    };

    // lists gives the hate and frozen lists as they are when a list arrives.
    DownloadController(ZoneTable& zones, std::function<MergeLists()> lists, QObject* parent = nullptr);

    // The download button was pressed: starts a download when idle, otherwise stops it.
    void press(const DownloadSettings& settings);

    // One second of automatic download; true when it is time to press the button, which
    // stops a download that ran out of time or starts one after the pause.
    bool tick(const DownloadSettings& settings);

    State state() const { return m_state; }
    // A download runs as far as the timer is concerned: from its start until it completes,
    // is stopped, is abandoned or the server says goodbye.
    bool started() const { return m_started; }
    quint8 downloadSeconds() const { return m_downloadSeconds; }
    quint8 pauseSeconds() const { return m_pauseSeconds; }
    // Where the timer's counts stand, as if that many ticks had passed.
    void setCounters(quint8 downloadSeconds, quint8 pauseSeconds);

    DirectoryClient& client() { return m_client; }

    // The automatic-download timer ("autoDownloadTimer"): one tick a second while switched on.
    QTimer& autoDownloadTimer() { return *m_autoTimer; }
    void setAutoDownload(bool on);

    // Merges a whole zone list into the table, as a download does when its list arrived:
    // changed rows are announced in place and new ones appended, so a view keeps its
    // selection and scroll position.
    void mergeList(const QByteArray& list);

Q_SIGNALS:
    // The protocol ended the download: the list came, it was abandoned, or the server
    // said goodbye. A press that stops it does not count.
    void downloadEnded();
    void statusLine(const QString& line);
    void colorChanged(DownloadColor color);
    // The download button's text: "Download" or "Stop download".
    void captionChanged(const QString& caption);
    void busyChanged(bool busy);
    // The server answered: its host name belongs in the list of directory servers.
    void serverAnswered();
    // A whole list arrived, as the server sent it; merged() follows.
    void listArrived(const QByteArray& list);
    void merged(const MergeOutcome& outcome);

private:
    void start(const DownloadSettings& settings);
    void stop();
    void helloSent() override;
    void keyAccepted() override;
    void listReceived(const QByteArray& list) override;
    void serverDisconnected() override;
    void downloadAbandoned(const QString& why) override;
    void report(const QString& line) override;
    // The button back to "Download"; the status line comes first.
    void showIdle();

    ZoneTable& m_zones;
    std::function<MergeLists()> m_lists;
    DirectoryClient m_client;
    QTimer* m_autoTimer = nullptr;
    State m_state = State::Idle;
    bool m_started = false;
    quint8 m_downloadSeconds = 0;
    quint8 m_pauseSeconds = 0;
};

} // namespace zonarium
