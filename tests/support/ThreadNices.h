#pragma once

#include "platform/KeptNiceThreads.h"

#include <QDir>
#include <QString>

#include <cerrno>
#include <set>

#include <sys/resource.h>

namespace zonarium::test {

// The nice value of every thread of a process, as the priority tests check them; empty once
// the process has ended. The threads that start programs keep their value by design, so
// they are left out unless asked for.
inline std::multiset<int> ThreadNices(qint64 process, bool withKeptThreads = false)
{
    std::multiset<int> nices;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(process));
    for (const QString& thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!withKeptThreads && isKeptNiceThread(thread.toLong())) {
            continue;
        }
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, thread.toUInt());
        if (errno == 0) {
            nices.insert(nice);
        }
    }
    return nices;
}

} // namespace zonarium::test
