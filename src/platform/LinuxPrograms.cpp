#include "platform/LinuxPrograms.h"

#include <QProcess>
#include <QStandardPaths>

namespace zonarium {

QString LinuxPrograms::findOnPath(const QString& name) const
{
    return QStandardPaths::findExecutable(name);
}

bool LinuxPrograms::startDetached(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder, QString& error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    if (process.startDetached()) {
        return true;
    }
    error = process.errorString();
    return false;
}

} // namespace zonarium
