// Starting and stopping downloads, the automatic-download counts, and what the window shows.
#include "directory/DownloadController.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace zonarium {

DownloadController::DownloadController(DownloadView& view, QObject* parent)
    : QObject(parent), m_view(view), m_client(*this), m_autoTimer(new QTimer(this))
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
    m_view.appendStatus(u"Connecting to server..."_s);
    m_view.setBusyPointer(true);
    m_view.setDownloadCaption(u"Stop download"_s);
    m_view.setDownloadColor(DownloadColor::Yellow);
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
    m_view.appendStatus(u"Download terminated by user"_s);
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
    m_view.appendStatus(u"Sent login packet"_s);
    m_view.rememberDirectoryServer();
    m_view.setDownloadColor(DownloadColor::Green);
    m_view.appendStatus(u"Downloading server list"_s);
}

void DownloadController::listReceived(const QByteArray& list)
{
    m_view.appendStatus(u"Done receiving the server list"_s);
    m_view.appendStatus(u"Leaving"_s);
    m_view.mergeDownloadedList(list);
    showIdle();
    m_started = false;
    Q_EMIT downloadEnded();
}

void DownloadController::serverDisconnected()
{
    m_state = State::Stopping;
    m_view.appendStatus(u"Disconnected by server"_s);
    m_view.setBusyPointer(false);
    m_view.setDownloadColor(DownloadColor::Red);
    m_started = false;
    Q_EMIT downloadEnded();
}

void DownloadController::downloadAbandoned(const QString& why)
{
    m_view.appendStatus(why);
    showIdle();
    m_started = false;
    Q_EMIT downloadEnded();
}

void DownloadController::report(const QString& line)
{
    m_view.appendStatus(line);
}

void DownloadController::showIdle()
{
    m_state = State::Idle;
    m_view.setDownloadCaption(u"Download"_s);
    m_view.setDownloadColor(DownloadColor::Normal);
    m_view.setBusyPointer(false);
}

} // namespace zonarium
