#pragma once

#include "platform/Programs.h"

namespace zonarium {

class LinuxPrograms final : public Programs
{
public:
    QString findOnPath(const QString& name) const override;
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder, QString& error) override;
};

} // namespace zonarium
