// Starting and stopping downloads, the automatic-download counts, the merge of a list that
// arrived, and what the window shows.
#include "directory/DownloadController.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace zonarium {

DownloadController::DownloadController(ZoneTable& zones, std::function<MergeLists()> lists, QObject* parent)
    : QObject(parent), m_zones(zones), m_lists(std::move(lists)), m_client(*this), m_autoTimer(new QTimer(this))
{
    m_autoTimer->setObjectName(u"autoDownloadTimer"_s);
    m_autoTimer->setInterval(1000);
}

void DownloadController::setAutoDownload(bool on)
{
    if (on) {
        m_autoTimer->start();
    } else {
        m_autoTimer->stop();
    }
}

void DownloadController::press(const DownloadSettings& settings)
{
    // After a goodbye from the server the connection is still open: this press closes it.
    if (m_state == State::Idle) {
        start(settings);
    } else {
        stop();
    }
}

void DownloadController::start(const DownloadSettings& settings)
{
    m_started = true;
    // Each download gets the whole time and is followed by the whole pause.
    m_downloadSeconds = 0;
    m_pauseSeconds = 0;
    Q_EMIT statusLine(u"Connecting to server..."_s);
    Q_EMIT busyChanged(true);
    Q_EMIT captionChanged(u"Stop download"_s);
    Q_EMIT colorChanged(DownloadColor::Yellow);
    m_client.startDownload();
    // A manual download is held to the same limit; 0 still gives it a second.
    m_client.setTimeLimit(std::chrono::seconds(std::max<int>(settings.downloadTime, 1)));
    // A numeric address is taken at once and moves on to Connecting before this returns.
    m_state = State::Resolving;
    m_client.connectToServer(settings.host, settings.port);
}

void DownloadController::stop()
{
    m_client.disconnectFromServer();
    Q_EMIT statusLine(u"Download terminated by user"_s);
    showIdle();
    m_started = false;
}

bool DownloadController::tick(const DownloadSettings& settings)
{
    if (m_started) {
        if (m_downloadSeconds < settings.downloadTime) {
            ++m_downloadSeconds;
            return false;
        }
        m_downloadSeconds = 0;
        return true;
    }
    if (m_pauseSeconds < settings.pauseTime) {
        ++m_pauseSeconds;
        return false;
    }
    m_pauseSeconds = 0;
    return true;
}

void DownloadController::setCounters(quint8 downloadSeconds, quint8 pauseSeconds)
{
    m_downloadSeconds = downloadSeconds;
    m_pauseSeconds = pauseSeconds;
}

void DownloadController::helloSent()
{
    m_state = State::Connecting;
}

void DownloadController::keyAccepted()
{
    m_state = State::Receiving;
    Q_EMIT statusLine(u"Sent login packet"_s);
    Q_EMIT serverAnswered();
    Q_EMIT colorChanged(DownloadColor::Green);
    Q_EMIT statusLine(u"Downloading server list"_s);
}

void DownloadController::listReceived(const QByteArray& list)
{
    Q_EMIT statusLine(u"Done receiving the server list"_s);
    Q_EMIT statusLine(u"Leaving"_s);
    mergeList(list);
    showIdle();
    m_started = false;
    Q_EMIT downloadEnded();
}

void DownloadController::serverDisconnected()
{
    m_state = State::Stopping;
    Q_EMIT statusLine(u"Disconnected by server"_s);
    Q_EMIT busyChanged(false);
    Q_EMIT colorChanged(DownloadColor::Red);
    m_started = false;
    Q_EMIT downloadEnded();
}

void DownloadController::downloadAbandoned(const QString& why)
{
    Q_EMIT statusLine(why);
    showIdle();
    m_started = false;
    Q_EMIT downloadEnded();
}

void DownloadController::report(const QString& line)
{
    Q_EMIT statusLine(line);
}

void DownloadController::mergeList(const QByteArray& list)
{
    Q_EMIT listArrived(list);
    const MergeLists lists = m_lists();
    m_zones.beginBatch();
    const MergeOutcome outcome = mergeZoneList(m_zones, list, lists.hate, lists.frozen);
    m_zones.endBatch();
    Q_EMIT merged(outcome);
}

void DownloadController::showIdle()
{
    m_state = State::Idle;
    Q_EMIT captionChanged(u"Download"_s);
    Q_EMIT colorChanged(DownloadColor::Normal);
    Q_EMIT busyChanged(false);
}

} // namespace zonarium
