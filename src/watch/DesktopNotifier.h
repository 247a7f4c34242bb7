#pragma once

#include "watch/ZoneWatcher.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QDBusMessage;
class QTimer;

namespace zonarium {

// Watch alerts as desktop notifications with a "Play" action, through the freedesktop
// notification service on the session bus. Nothing here waits for the bus: the connection is
// made on a thread of its own and every call is asynchronous with a time limit. An alert
// that can't be shown (no bus, no service, an error or no answer in time) comes back as
// notShown. Only the peer that answered a notification may act on it: an action or a close
// from any other bus name, or for an id this notifier did not get, is ignored.
class DesktopNotifier final : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultTimeoutMs = 5000;
    // At most this many notifications are remembered for their action; older ones are
    // forgotten, so a service that never says they closed costs nothing.
    static constexpr int HeldNotifications = 32;

    // busAddress: the bus to use; empty for the session bus of the environment.
    explicit DesktopNotifier(QString busAddress = {}, int timeoutMs = DefaultTimeoutMs,
                             QObject* parent = nullptr);
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    void notify(const WatchAlert& alert);

Q_SIGNALS:
    void notShown(const zonarium::WatchAlert& alert);
    // The player pressed Play on the alert's notification (or clicked it).
    void playRequested(const zonarium::WatchAlert& alert);

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action, const QDBusMessage& message);
    void notificationClosed(uint id, uint reason, const QDBusMessage& message);

private:
    struct Shown
    {
        QString peer;
        uint id = 0;
        WatchAlert alert;
    };
    struct Link;

    void connectToBus();
    void busConnected(const QDBusConnection& connection);
    void failPending();
    void send(const WatchAlert& alert);
    void forgetConnection();
    QList<Shown>::iterator findShown(const QString& peer, uint id);

    QString m_busAddress;
    int m_timeoutMs;
    QString m_connectionName;
    std::optional<QDBusConnection> m_connection;
    std::shared_ptr<Link> m_link;
    bool m_connecting = false;
    QTimer* m_connectTimer = nullptr;
    QList<WatchAlert> m_pending;
    QList<Shown> m_shown;
};

} // namespace zonarium
