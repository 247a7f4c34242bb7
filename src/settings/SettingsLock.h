#pragma once

#include <QLockFile>
#include <QString>

namespace zonarium {

class MessageBoxes;

// Keeps a second running copy away from the settings file: two copies would each save
// their own view of it at close, and the last one would throw away the other's changes.
// The lock is a file beside the settings ("Zonarium.ini.lock") naming the process that holds
// it; a lock left by a process that no longer runs is taken over.
class SettingsLock final
{
public:
    enum class Outcome
    {
        Locked,
        // Another running copy holds it.
        HeldByAnother,
        // The lock can't be made (a read-only folder, say): the program runs without it.
        Unavailable
    };

    explicit SettingsLock(const QString& settingsPath);

    Outcome tryLock();
    bool isLocked() const { return m_lock.isLocked(); }
    const QString& lockPath() const { return m_lockPath; }
    const QString& settingsPath() const { return m_settingsPath; }

private:
    QString m_settingsPath;
    QString m_lockPath;
    QLockFile m_lock;
};

// Takes the lock at start-up and clears what a killed save left behind. When another copy
// holds it, says so on standard error and in a message box, and the result is false: the
// program must end without touching the settings.
bool claimSettingsFile(SettingsLock& lock, MessageBoxes& messageBoxes);

} // namespace zonarium
