#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zonarium::test {

// A real folder for a test's files, removed with the test.
class TempFolder final
{
public:
    TempFolder() = default;
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace zonarium::test
