#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <string>

namespace zonarium::test {

// A bus of the test's own: dbus-daemon on a socket in a temporary folder, with no service
// files, so that nothing is started on demand and the player's session bus is never reached.
class PrivateBus final
{
public:
    PrivateBus()
    {
        const QString config = m_folder.file(QStringLiteral("bus.conf"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                       "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                       "busconfig.dtd\">\n<busconfig><type>session</type><listen>unix:dir=" +
                       QFile::encodeName(m_folder.path()) +
                       "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
            file.close();
        }
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--config-file=") + config,
                               QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        // What it says of itself (a refused file limit when run as root, say) is kept aside.
        m_daemon.setStandardErrorFile(m_folder.file(QStringLiteral("errors.txt")));
        m_daemon.start();
        const QDeadlineTimer deadline(10000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired() &&
               m_daemon.state() != QProcess::NotRunning) {
            m_daemon.waitForReadyRead(100);
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    ~PrivateBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon did not start; errors() then says why.
    const QString& address() const { return m_address; }
    std::string errors() const
    {
        QFile file(m_folder.file(QStringLiteral("errors.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // A connection of the test's own to the bus, under a name no other test uses.
    QDBusConnection connect(const char* what) const
    {
        static std::atomic<int> count{0};
        return QDBusConnection::connectToBus(m_address,
                                             QString::fromLatin1(what) + QString::number(++count));
    }

private:
    TempFolder m_folder;
    QProcess m_daemon;
    QString m_address;
};

// Sends a notification service's signal from a connection: the service's own, or any other.
inline void sendNotificationSignal(QDBusConnection& from, const QString& name,
                                   const QVariantList& arguments)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                   QStringLiteral("org.freedesktop.Notifications"), name);
    signal.setArguments(arguments);
    from.send(signal);
}

// Waits until the bus has passed on everything the connection sent before: the bus handles a
// connection's messages in order, so its answer to a call comes after them.
inline void flush(QDBusConnection& connection)
{
    connection.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

// The freedesktop notification service as the test's own object on the private bus: it
// records each Notify call and answers as the test chose.
class FakeNotificationService final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    enum class Answer
    {
        Id,
        Error,
        Nothing,
        WrongType,
    };

    explicit FakeNotificationService(const PrivateBus& bus) : m_bus(bus.connect("service"))
    {
        registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                          QDBusConnection::ExportAllSlots) &&
                     m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~FakeNotificationService() override { QDBusConnection::disconnectFromBus(m_bus.name()); }

    // The player's action on the notification, or its closing, as the service says it.
    void invoke(uint id, const QString& action)
    {
        sendNotificationSignal(m_bus, QStringLiteral("ActionInvoked"), {id, action});
    }
    void close(uint id)
    {
        sendNotificationSignal(m_bus, QStringLiteral("NotificationClosed"), {id, 2U});
    }
    // Returns once the bus has passed on every answer and signal the service sent so far.
    void flush() { test::flush(m_bus); }

    bool registered = false;
    Answer answer = Answer::Id;
    QList<Call> calls;
    QList<uint> ids;

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout)
    {
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, timeout});
        switch (answer) {
        case Answer::Error:
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
            return 0;
        case Answer::Nothing:
            setDelayedReply(true);
            return 0;
        case Answer::WrongType:
            setDelayedReply(true);
            connection().send(message().createReply(QStringLiteral("not an id")));
            return 0;
        case Answer::Id:
            break;
        }
        ids.append(static_cast<uint>(40 + calls.size()));
        return ids.last();
    }

private:
    QDBusConnection m_bus;
};

} // namespace zonarium::test
