/*
 * Finds programs on PATH, starts them detached and tells from /proc whether one has ended. Both
 * start methods set up a QProcess and hand it to startOnKeptThread, which runs the start through
 * ChildStartThread and gives back the process id or sets the error text. The id from startWatched
 * is what hasEnded later looks up.
 */
#include "platform/LinuxPrograms.h"

#include "platform/ChildStartThread.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

std::optional<qint64> startOnKeptThread(QProcess& process, const QString& program,
                                        const QStringList& arguments,
                                        const QString& workingFolder, QString& error)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    qint64 processId = 0;
    bool started = false;
    // The lambda fills this function's locals by reference and they are read on the next lines, so
    // run has to finish the start before it returns.
    ChildStartThread::run([&] { started = process.startDetached(&processId); });
    if (!started) {
        error = process.errorString();
        return std::nullopt;
    }
    return processId;
}

} // namespace

QString LinuxPrograms::findOnPath(const QString& name) const
{
    return QStandardPaths::findExecutable(name);
}

bool LinuxPrograms::startDetached(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder, QString& error)
{
    QProcess process;
    return startOnKeptThread(process, program, arguments, workingFolder, error).has_value();
}

std::optional<qint64> LinuxPrograms::startWatched(const QString& program,
                                                  const QStringList& arguments,
                                                  const QString& workingFolder,
                                                  const QString& errorFile, QString& error)
{
    QProcess process;
    // A file of the last start only: a game that runs for hours must not fill a pipe nobody
    // reads, and the next launch starts it afresh.
    QFile::remove(errorFile);
    process.setStandardErrorFile(errorFile, QIODevice::Truncate);
    return startOnKeptThread(process, program, arguments, workingFolder, error);
}

bool LinuxPrograms::hasEnded(qint64 processId) const
{
    return processHasEnded(processId);
}

bool processHasEnded(qint64 processId, const QString& procFolder)
{
    QFile stat(procFolder + u'/' + QString::number(processId) + u"/stat"_s);
    // Any failure to open counts as ended, not just a missing entry.
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    // The state follows the name in parentheses, which may itself hold blanks and ")".
    const QByteArray text = stat.read(4096);
    // In "12 (a) b) Z 1" the last ")" is at 8, so the state is at 10: Z, a zombie. A search for
    // the first ")" would read "b". Text cut short gives '?', which counts as running.
    const qsizetype nameEnd = text.lastIndexOf(')');
    const char state = nameEnd >= 0 && nameEnd + 2 < text.size() ? text.at(nameEnd + 2) : '?';
    return state == 'Z' || state == 'X';
}

} // namespace zonarium
