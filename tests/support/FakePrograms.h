/*
 * Answers program lookups and starts from values the test has set, and notes each successful start
 * for the test to read back. A watched start runs through the plain one, so both share one failure
 * text and one record. A started process counts as running until the test puts its id into the
 * public list of ended ones.
 */
#pragma once

#include "platform/Programs.h"

#include <QHash>
#include <QList>
#include <vector>

namespace zonarium::test {

// Programs that "exist" by name, and a record of what was started instead of starting it.
class FakePrograms final : public Programs
{
public:
    struct Started
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    void addProgram(const QString& name, const QString& path) { m_paths.insert(name, path); }
    // The text is also the switch: while it is not empty every start fails with it, and setting an
    // empty one lets starts succeed again.
    void failStartsWith(const QString& error) { m_error = error; }
    const std::vector<Started>& started() const { return m_started; }

    // A name that was never added gives a null QString.
    QString findOnPath(const QString& name) const override { return m_paths.value(name); }
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder, QString& error) override
    {
        if (!m_error.isEmpty()) {
            error = m_error;
            return false;
        }
        m_started.push_back({program, arguments, workingFolder});
        return true;
    }
    std::optional<qint64> startWatched(const QString& program, const QStringList& arguments,
                                       const QString& workingFolder, const QString& errorFile,
                                       QString& error) override
    {
        if (!startDetached(program, arguments, workingFolder, error)) {
            return std::nullopt;
        }
        lastErrorFile = errorFile;
        // The first watched start returns 1000, the next 1001; a failed start has returned above
        // and uses up no id.
        return nextProcessId++;
    }
    bool hasEnded(qint64 processId) const override { return ended.contains(processId); }

    // What a watched start wrote its error output to, and which started processes ended.
    QString lastErrorFile;
    qint64 nextProcessId = 1000;
    QList<qint64> ended;

private:
    QHash<QString, QString> m_paths;
    QString m_error;
    std::vector<Started> m_started;
};

} // namespace zonarium::test
