/*
 * Starts a directory server for a test and stops it when the object goes away. The constructor
 * blocks until the server has printed a line, from which it takes the port, or until the time is
 * up.
 */
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zonarium::test {

// The project's directory server (ZONARIUM_DIRSERVER) as a process of its own on 127.0.0.1,
// started with the given options on a free port.
class DirectoryServerProcess final
{
public:
    explicit DirectoryServerProcess(QStringList options)
    {
        // Port 0 asks the system for a free port, so tests running side by side do not collide.
        options << QStringLiteral("--port") << QStringLiteral("0") << QStringLiteral("--quiet");
        m_process.setProgram(QString::fromUtf8(ZONARIUM_DIRSERVER));
        m_process.setArguments(options);
        m_process.start();
        m_process.waitForStarted(10000);
        const QDeadlineTimer deadline(10000);
        while (!m_process.canReadLine() && !deadline.hasExpired()) {
            m_process.waitForReadyRead(100);
        }
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        // Takes the text after the last colon: a line ending in :4321 gives 4321. Without a
        // readable number the port is 0.
        m_port = static_cast<quint16>(line.section(u':', -1).toUInt());
    }

    ~DirectoryServerProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    DirectoryServerProcess(const DirectoryServerProcess&) = delete;
    DirectoryServerProcess& operator=(const DirectoryServerProcess&) = delete;

    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace zonarium::test
