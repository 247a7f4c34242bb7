#include "settings/SettingsLock.h"

#include "platform/MessageBoxes.h"
#include "settings/SettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr qint64 BrokenLockAgeSeconds = 10;

} // namespace

// Beside the file a save replaces, so two links to one file share one lock.
SettingsLock::SettingsLock(const QString& settingsPath)
    : m_settingsPath(settingsPath), m_lockPath(savedFilePath(settingsPath) + u".lock"_s),
      m_lock(m_lockPath)
{
    // The program holds the lock for as long as it runs; only a dead holder makes it stale.
    m_lock.setStaleLockTime(0);
}

SettingsLock::Outcome SettingsLock::tryLock()
{
    // The first start with settings in the config folder makes that folder here.
    QDir().mkpath(QFileInfo(m_lockPath).absolutePath());
    bool locked = m_lock.tryLock(0);
    if (!locked && m_lock.error() != QLockFile::LockFailedError) {
        return Outcome::Unavailable;
    }
    if (!locked) {
        // A lock file that names no process was cut short by a kill or a power loss while it
        // was written. Only an old one is taken over: a new one may be another copy's,
        // half-written.
        qint64 holder = 0;
        QString host;
        QString application;
        const QDateTime written = QFileInfo(m_lockPath).lastModified();
        locked = !m_lock.getLockInfo(&holder, &host, &application) &&
                 written.secsTo(QDateTime::currentDateTime()) > BrokenLockAgeSeconds &&
                 m_lock.removeStaleLockFile() && m_lock.tryLock(0);
    }
    if (!locked) {
        return Outcome::HeldByAnother;
    }
    // Everything the program keeps beside its settings is its owner's alone, as they are.
    QFile::setPermissions(m_lockPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return Outcome::Locked;
}

bool claimSettingsFile(SettingsLock& lock, MessageBoxes& messageBoxes)
{
    switch (lock.tryLock()) {
    case SettingsLock::Outcome::Locked:
        removeLeftoverTemporaryFiles(lock.settingsPath());
        return true;
    case SettingsLock::Outcome::Unavailable:
        std::fprintf(stderr, "Zonarium: can't lock %s; running without the lock.\n",
                     qPrintable(lock.lockPath()));
        return true;
    case SettingsLock::Outcome::HeldByAnother:
        break;
    }
    const QString text = u"Zonarium is already running with the settings file\n"_s +
                         lock.settingsPath() +
                         u"\n\nUse that window, or close it before starting Zonarium again."_s;
    std::fprintf(stderr, "Zonarium is already running with the settings file %s\n",
                 qPrintable(lock.settingsPath()));
    std::fflush(stderr);
    messageBoxes.show(nullptr, {text, MsgButtons::Ok, MsgIcon::Warning, 0});
    return false;
}

} // namespace zonarium
