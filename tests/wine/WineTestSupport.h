#pragma once

// What the tests on real Wine share: a display of their own, copies of the booted prefix, and
// the end of a prefix's Wine processes.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace zonarium::test {

// An Xvfb on a display number the X server picks itself, so parallel tests never collide.
class XvfbDisplay final
{
public:
    XvfbDisplay()
    {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                 QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1024x768x24")});
        // The number is written once the server accepts connections.
        QByteArray number;
        while (!number.contains('\n') && m_process.waitForReadyRead(10000)) {
            number += m_process.readAllStandardOutput();
        }
        if (number.contains('\n')) {
            m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        }
    }
    ~XvfbDisplay()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":<number>", empty when Xvfb did not start.
    const QString& name() const { return m_name; }

private:
    QProcess m_process;
    QString m_name;
};

inline QProcessEnvironment WineEnvironment(const QString& prefix, const QString& display = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    if (display.isEmpty()) {
        environment.remove(QStringLiteral("DISPLAY"));
    } else {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    return environment;
}

// Runs a program to its end; its exit code, or -1 when it did not start or end in time.
inline int RunToEnd(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A copy of the booted prefix (symbolic links kept): much quicker than booting one.
inline bool CopyPrefix(const QString& from, const QString& to)
{
    return RunToEnd(QStringLiteral("cp"), {QStringLiteral("-a"), from, to},
                    QProcessEnvironment::systemEnvironment()) == 0;
}

// "wineserver -k": ends the prefix's server and every Wine process in it.
inline void EndWine(const QString& prefix)
{
    RunToEnd(QStringLiteral("wineserver"), {QStringLiteral("-k")}, WineEnvironment(prefix));
}

// "wineserver -w": waits until the prefix's server has ended, having saved the registry.
inline void WaitForWineServerEnd(const QString& prefix)
{
    RunToEnd(QStringLiteral("wineserver"), {QStringLiteral("-w")}, WineEnvironment(prefix));
}

} // namespace zonarium::test
