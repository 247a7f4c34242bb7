#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

namespace zonarium::test {

// The environment the program runs with in folder, offscreen: its home, config and cache
// folders and its Wine prefix are redirected into folder, so nothing outside it is read or
// written.
inline QProcessEnvironment ProgramEnvironment(const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("WINEPREFIX"), folder + QStringLiteral("/wine"));
    return environment;
}

// Starts the real program (ZONARIUM_PROGRAM, copied alone into folder on first use) in
// folder with arguments and environment. launcher runs the program, as in {"prlimit", ...}.
inline std::unique_ptr<QProcess> StartProgramWith(const QString& folder,
                                                  const QProcessEnvironment& environment,
                                                  const QStringList& arguments = {},
                                                  const QStringList& launcher = {})
{
    const QString program = folder + QStringLiteral("/zonarium");
    if (!QFile::exists(program)) {
        QFile::copy(QString::fromUtf8(ZONARIUM_PROGRAM), program);
    }
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(folder);
    process->setProcessEnvironment(environment);
    if (launcher.isEmpty()) {
        process->start(program, arguments);
    } else {
        process->start(launcher.front(), launcher.mid(1) << program << arguments);
    }
    return process;
}

// The program's window in folder, offscreen, with ProgramEnvironment.
inline std::unique_ptr<QProcess> StartProgramIn(const QString& folder,
                                                const QStringList& launcher = {})
{
    return StartProgramWith(folder, ProgramEnvironment(folder), {}, launcher);
}

} // namespace zonarium::test
