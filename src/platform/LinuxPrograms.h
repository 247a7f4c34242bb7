#pragma once

#include "platform/Programs.h"

namespace zonarium {

// Programs started from the thread that keeps the program's first nice value.
class LinuxPrograms final : public Programs
{
public:
    QString findOnPath(const QString& name) const override;
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder, QString& error) override;
    std::optional<qint64> startWatched(const QString& program, const QStringList& arguments,
                                       const QString& workingFolder, const QString& errorFile,
                                       QString& error) override;
    bool hasEnded(qint64 processId) const override;
};

// Whether /proc shows the process as gone: no entry, or a zombie waiting to be reaped.
bool processHasEnded(qint64 processId, const QString& procFolder = QStringLiteral("/proc"));

} // namespace zonarium
