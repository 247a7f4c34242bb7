/*
 * Turns watch alerts into calls to the desktop's notification service, and the service's signals
 * back into playRequested. An alert enters through notify, which sends it at once over a live
 * connection or queues it in m_pending while connectToBus works on a detached thread. That thread
 * posts its result to busConnected, which sends the queue, or fails it when there is no
 * connection. send records each answered notification in m_shown, where the two signal slots look
 * it up by peer and id.
 */
#include "watch/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

const QString Service = u"org.freedesktop.Notifications"_s;
const QString Path = u"/org/freedesktop/Notifications"_s;
const QString Interface = u"org.freedesktop.Notifications"_s;
const QString AppId = u"io.github.zonarium.Zonarium"_s;
const QString PlayAction = u"play"_s;
// A click on the notification itself plays too.
const QString DefaultAction = u"default"_s;

} // namespace

// What the thread that connects shares with the notifier: once the notifier is gone, the
// thread closes the connection it made instead of handing it over.
struct DesktopNotifier::Link
{
    std::mutex mutex;
    bool abandoned = false;
};

// One limit serves twice: for the wait on the connection and for each Notify call. With 5000, an
// alert that starts a connection may take about 10 seconds to come back as notShown.
DesktopNotifier::DesktopNotifier(QString busAddress, int timeoutMs, QObject* parent)
    : QObject(parent), m_busAddress(std::move(busAddress)), m_timeoutMs(timeoutMs)
{
    m_connectTimer = new QTimer(this);
    m_connectTimer->setSingleShot(true);
    m_connectTimer->setInterval(timeoutMs);
    connect(m_connectTimer, &QTimer::timeout, this, &DesktopNotifier::failPending);
}

DesktopNotifier::~DesktopNotifier()
{
    // m_link is null when no alert ever needed a connection. One that was handed over but not yet
    // taken by busConnected is still closed below, since forgetConnection goes by name.
    if (m_link) {
        const std::lock_guard lock(m_link->mutex);
        m_link->abandoned = true;
    }
    forgetConnection();
}

void DesktopNotifier::notify(const WatchAlert& alert)
{
    // A bus lost since the last alert is noticed here, and this alert then starts a new
    // connection.
    if (m_connection && !m_connection->isConnected()) {
        forgetConnection();
    }
    if (m_connection) {
        send(alert);
        return;
    }
    m_pending.append(alert);
    if (!m_connecting) {
        connectToBus();
    } else if (!m_connectTimer->isActive()) {
        // The limit ran out and emptied the queue while the thread was still trying. This alert
        // waits for that same attempt under a new limit instead of starting a second thread.
        m_connectTimer->start();
    }
}

void DesktopNotifier::connectToBus()
{
    // A fresh name each time: a name whose connection failed would give that one back.
    static std::atomic<int> attempts{0};
    m_connectionName = u"zonarium-notifications-"_s + QString::number(++attempts);
    m_connecting = true;
    m_link = std::make_shared<Link>();
    m_connectTimer->start();
    // Connecting waits for the bus to answer; a bus that hangs must not hang the window.
    std::thread([link = m_link, name = m_connectionName, address = m_busAddress, self = this] {
        const QDBusConnection connection =
            address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                              : QDBusConnection::connectToBus(address, name);
        // Held until the event is posted, so the destructor can't finish in between and self is
        // still valid. Qt drops a posted event if the notifier goes before it is delivered.
        const std::lock_guard lock(link->mutex);
        if (link->abandoned) {
            QDBusConnection::disconnectFromBus(name);
            return;
        }
        QMetaObject::invokeMethod(
            self, [self, connection] { self->busConnected(connection); }, Qt::QueuedConnection);
    }).detach();
}

void DesktopNotifier::busConnected(const QDBusConnection& connection)
{
    m_connecting = false;
    m_connectTimer->stop();
    if (!connection.isConnected()) {
        // Forgotten before the alerts fail: a slot of notShown may call notify, which starts a new
        // attempt whose name must not be cleared here.
        forgetConnection();
        failPending();
        return;
    }
    m_connection = connection;
    // Any sender reaches the slots; they take only the peer that answered the notification.
    m_connection->connect(QString(), Path, Interface, u"ActionInvoked"_s, this,
                          SLOT(actionInvoked(uint, QString, QDBusMessage)));
    m_connection->connect(QString(), Path, Interface, u"NotificationClosed"_s, this,
                          SLOT(notificationClosed(uint, uint, QDBusMessage)));
    // Sent only now that both signals are connected, so that an action on one of these has a slot
    // to reach.
    const QList<WatchAlert> pending = std::exchange(m_pending, {});
    for (const WatchAlert& alert : pending) {
        send(alert);
    }
}

void DesktopNotifier::failPending()
{
    // Emptied before emitting, since a slot of notShown may call notify and change m_pending
    // during the loop. m_connecting stays as it is: after a time-out the thread may still deliver
    // a connection for later alerts.
    const QList<WatchAlert> pending = std::exchange(m_pending, {});
    for (const WatchAlert& alert : pending) {
        Q_EMIT notShown(alert);
    }
}

void DesktopNotifier::send(const WatchAlert& alert)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, u"Notify"_s);
    // The 0 replaces no earlier notification and the -1 leaves the display time to the service.
    // Actions go in pairs of key and label.
    call << u"Zonarium"_s << 0U << AppId << watchAlertText(alert) << QString()
         << QStringList{DefaultAction, u"Play"_s, PlayAction, u"Play"_s}
         << QVariantMap{{u"desktop-entry"_s, AppId}} << -1;
    auto* watcher = new QDBusPendingCallWatcher(m_connection->asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, alert](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    Q_EMIT notShown(alert);
                    return;
                }
                if (m_shown.size() >= HeldNotifications) {
                    m_shown.removeFirst();
                }
                // The peer is the unique bus name that answered, not Service, because signals
                // carry that name as their sender.
                m_shown.append({reply.reply().service(), reply.value(), alert});
            });
}

void DesktopNotifier::forgetConnection()
{
    m_shown.clear();
    m_connection.reset();
    if (!m_connectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_connectionName.clear();
    }
}

QList<DesktopNotifier::Shown>::iterator DesktopNotifier::findShown(const QString& peer, uint id)
{
    return std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& shown) {
        // A message without a sender matches nothing, even an entry whose answer named none.
        return shown.id == id && shown.peer == peer && !peer.isEmpty();
    });
}

void DesktopNotifier::actionInvoked(uint id, const QString& action, const QDBusMessage& message)
{
    const auto shown = findShown(message.service(), id);
    // An unknown action leaves the entry in place, so a later Play still finds it.
    if (shown == m_shown.end() || (action != PlayAction && action != DefaultAction)) {
        return;
    }
    // Once only: the service closes it, and a repeated signal must not launch again.
    const WatchAlert alert = shown->alert;
    m_shown.erase(shown);
    Q_EMIT playRequested(alert);
}

void DesktopNotifier::notificationClosed(uint id, uint /*reason*/, const QDBusMessage& message)
{
    const auto shown = findShown(message.service(), id);
    if (shown != m_shown.end()) {
        m_shown.erase(shown);
    }
}

} // namespace zonarium
