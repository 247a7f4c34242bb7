#pragma once

#include <QString>
#include <QStringList>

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
};

} // namespace zonarium
