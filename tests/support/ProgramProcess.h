#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <memory>

namespace zonarium::test {

// Starts the real program (ZONARIUM_PROGRAM, copied alone into folder on first use) in
// folder, offscreen. Its home, config folder and Wine prefix are redirected into folder, so
// nothing outside it is read or written. launcher runs the program, as in {"prlimit", ...}.
inline std::unique_ptr<QProcess> StartProgramIn(const QString& folder,
                                                const QStringList& launcher = {})
{
    const QString program = folder + QStringLiteral("/zonarium");
    if (!QFile::exists(program)) {
        QFile::copy(QString::fromUtf8(ZONARIUM_PROGRAM), program);
    }
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    environment.insert(QStringLiteral("WINEPREFIX"), folder + QStringLiteral("/wine"));
    process->setProcessEnvironment(environment);
    if (launcher.isEmpty()) {
        process->start(program, {});
    } else {
        process->start(launcher.front(), launcher.mid(1) << program);
    }
    return process;
}

} // namespace zonarium::test
