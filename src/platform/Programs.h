#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zonarium {

// Finding and starting other programs, never through a shell.
class Programs
{
public:
    virtual ~Programs() = default;
    // The full path of an executable found on PATH, or an empty text.
    virtual QString findOnPath(const QString& name) const = 0;
    // Starts a program without waiting; on failure returns false and sets error.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder, QString& error) = 0;
    // Starts a program whose start the caller watches: its error output goes to errorFile
    // (created anew), and its process id comes back; none on failure, with error set.
    virtual std::optional<qint64> startWatched(const QString& program,
                                               const QStringList& arguments,
                                               const QString& workingFolder,
                                               const QString& errorFile, QString& error) = 0;
    // Whether a process that startWatched gave has ended.
    virtual bool hasEnded(qint64 processId) const = 0;
};

} // namespace zonarium
