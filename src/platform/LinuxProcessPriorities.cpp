#include "platform/LinuxProcessPriorities.h"

#include "platform/KeptNiceThreads.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zonarium {

namespace {

constexpr QByteArrayView GameName = "subspace.bin";
constexpr std::array<int, 4> Nices{0, 19, -10, -20};

// The whole numbers among a folder's entries, ascending: process or thread ids.
std::vector<long> numberedEntries(const QByteArray& folder)
{
    std::vector<long> numbers;
    DIR* dir = opendir(folder.constData());
    if (dir == nullptr) {
        return numbers;
    }
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (*name < '1' || *name > '9') {
            continue;
        }
        char* end = nullptr;
        const long number = std::strtol(name, &end, 10);
        if (*end == '\0') {
            numbers.push_back(number);
        }
    }
    closedir(dir);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Up to size bytes of a small /proc file, read with one call: the cost of a tick is mostly
// these reads.
qsizetype readSmall(int folder, const char* path, char* buffer, qsizetype size)
{
    const int file = openat(folder, path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return -1;
    }
    const ssize_t got = read(file, buffer, static_cast<size_t>(size));
    close(file);
    return got;
}

constexpr int MaxOpenComms = 512;

// Whether /proc/<pid>/stat is a kernel thread's: PF_KTHREAD in its flags, the ninth field,
// counted after the name in parentheses (which may hold blanks and parentheses itself).
bool isKernelThread(QByteArrayView stat)
{
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0) {
        return false;
    }
    const QList<QByteArray> fields = stat.sliced(nameEnd + 1).toByteArray().simplified().split(' ');
    constexpr qulonglong KernelThreadFlag = 0x00200000;
    return fields.size() > 6 && (fields.at(6).toULongLong() & KernelThreadFlag) != 0;
}

bool holdsGameName(QByteArrayView text)
{
    // Lower-casing the text is enough: the name looked for is lower case.
    return QByteArray(text.data(), text.size()).toLower().contains(GameName);
}

// Every thread's nice value set to nice, but for the threads that keep theirs; false with
// errno's reason when the first change, the main thread's unless it is kept, is refused,
// which leaves the process as it was.
bool setEveryThread(const QByteArray& taskFolder, qint64 process, int nice,
                    const std::function<bool(long)>& kept, QString& refusal)
{
    long first = process;
    if (kept(first)) {
        const std::vector<long> threads = numberedEntries(taskFolder);
        const auto other = std::find_if_not(threads.begin(), threads.end(), kept);
        if (other == threads.end()) {
            return true;
        }
        first = *other;
    }
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(first), nice) != 0) {
        refusal = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Twice: a thread made meanwhile by one not yet changed starts with the old value.
    for (int pass = 0; pass < 2; ++pass) {
        for (const long thread : numberedEntries(taskFolder)) {
            if (kept(thread)) {
                continue;
            }
            errno = 0;
            const int now = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
            if (errno == 0 && now != nice) {
                setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice);
            }
        }
    }
    return true;
}

// A handle of the process that stays its own when the process ends and its id is reused;
// -1 where the kernel has none (before Linux 5.3).
int openPidfd(qint64 process)
{
    return static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(process), 0U));
}

bool pidfdHasEnded(int pidfd)
{
    pollfd ended{pidfd, POLLIN, 0};
    return poll(&ended, 1, 0) > 0 && (ended.revents & POLLIN) != 0;
}

} // namespace

std::optional<int> niceOfClass(qint32 priorityClass)
{
    const auto* found =
        std::find(PriorityClassList.begin(), PriorityClassList.end(), priorityClass);
    if (found == PriorityClassList.end()) {
        return std::nullopt;
    }
    return Nices.at(static_cast<std::size_t>(found - PriorityClassList.begin()));
}

std::optional<qint32> classOfNice(int nice)
{
    const auto* found = std::find(Nices.begin(), Nices.end(), nice);
    if (found == Nices.end()) {
        return std::nullopt;
    }
    return PriorityClassList.at(static_cast<std::size_t>(found - Nices.begin()));
}

bool isGameProcess(QByteArrayView comm, QByteArrayView commandLine)
{
    if (holdsGameName(comm)) {
        return true;
    }
    const qsizetype end = commandLine.indexOf('\0');
    QByteArrayView first = end < 0 ? commandLine : commandLine.first(end);
    const qsizetype slash =
        std::max(first.lastIndexOf(QByteArrayView("/")), first.lastIndexOf(QByteArrayView("\\")));
    first = first.sliced(slash + 1);
    return holdsGameName(first);
}

bool isOwnProcessInPrefix(const QString& processFolder, const QString& prefix)
{
    struct stat folder
    {
    };
    if (stat(QFile::encodeName(processFolder).constData(), &folder) != 0 ||
        folder.st_uid != getuid()) {
        return false;
    }
    QFile environ(processFolder + QStringLiteral("/environ"));
    if (!environ.open(QIODevice::ReadOnly)) {
        return false;
    }
    QString own = QDir::homePath() + QStringLiteral("/.wine");
    for (const QByteArray& entry : environ.readAll().split('\0')) {
        if (entry.startsWith("WINEPREFIX=") && entry.size() > 11) {
            own = QFile::decodeName(entry.mid(11));
        }
    }
    return QDir::cleanPath(own) == QDir::cleanPath(prefix);
}

bool isGameInPrefix(const QString& processFolder, const QString& prefix)
{
    QFile comm(processFolder + QStringLiteral("/comm"));
    QFile commandLine(processFolder + QStringLiteral("/cmdline"));
    if (!comm.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray name = comm.readAll().trimmed();
    const QByteArray line = commandLine.open(QIODevice::ReadOnly) ? commandLine.readAll() : "";
    return isGameProcess(name, line) && isOwnProcessInPrefix(processFolder, prefix);
}

LinuxProcessPriorities::LinuxProcessPriorities(const QString& prefix, const QString& procFolder)
    : m_proc(QFile::encodeName(procFolder)), m_prefix(prefix),
      m_systemProc(QDir::cleanPath(procFolder) == QStringLiteral("/proc"))
{
}

LinuxProcessPriorities::~LinuxProcessPriorities()
{
    for (auto& [process, watched] : m_watched) {
        if (watched.comm >= 0) {
            close(watched.comm);
        }
    }
    holdGame(std::nullopt);
}

LinuxProcessPriorities::Watched& LinuxProcessPriorities::watch(int proc, long process, bool& isNew)
{
    auto [entry, made] = m_watched.try_emplace(process);
    isNew = made;
    Watched& watched = entry->second;
    if (made) {
        char path[48];
        char stat[1024];
        std::snprintf(path, sizeof path, "%ld/stat", process);
        const qsizetype size = readSmall(proc, path, stat, sizeof stat);
        watched.kernel = size > 0 && isKernelThread(QByteArrayView(stat, size));
        // Within a bound, so that a machine of thousands of processes keeps the program's
        // own files openable.
        if (!watched.kernel && m_openComms < MaxOpenComms) {
            std::snprintf(path, sizeof path, "%ld/comm", process);
            watched.comm = openat(proc, path, O_RDONLY | O_CLOEXEC);
            m_openComms += watched.comm >= 0 ? 1 : 0;
        }
    }
    return watched;
}

void LinuxProcessPriorities::forget(long process)
{
    const auto entry = m_watched.find(process);
    if (entry == m_watched.end()) {
        return;
    }
    if (entry->second.comm >= 0) {
        close(entry->second.comm);
        --m_openComms;
    }
    m_watched.erase(entry);
}

QString LinuxProcessPriorities::processFolder(qint64 process) const
{
    return QFile::decodeName(m_proc) + u'/' + QString::number(process);
}

std::optional<qint64> LinuxProcessPriorities::findGameProcess()
{
    const int proc = open(m_proc.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) {
        holdGame(std::nullopt);
        return std::nullopt;
    }
    const std::vector<long> running = numberedEntries(m_proc);
    // Processes that ended are forgotten, so that a reused id is looked at anew.
    for (auto watched = m_watched.begin(); watched != m_watched.end();) {
        const long process = watched->first;
        ++watched;
        if (!std::binary_search(running.begin(), running.end(), process)) {
            forget(process);
        }
    }
    std::optional<qint64> found;
    char path[48];
    char text[4096];
    const auto readComm = [&](long process, const Watched& watched) -> qsizetype {
        if (watched.comm >= 0) {
            return pread(watched.comm, text, 64, 0);
        }
        std::snprintf(path, sizeof path, "%ld/comm", process);
        return readSmall(proc, path, text, 64);
    };
    for (const long process : running) {
        bool isNew = false;
        Watched* watched = &watch(proc, process, isNew);
        if (watched->kernel) {
            continue;
        }
        qsizetype commSize = readComm(process, *watched);
        if (commSize < 0 && !isNew) {
            // The file was kept for a process that ended; its id now names another one.
            forget(process);
            watched = &watch(proc, process, isNew);
            if (watched->kernel) {
                continue;
            }
            commSize = readComm(process, *watched);
        }
        if (commSize < 0) {
            forget(process); // Ended meanwhile.
            continue;
        }
        const QByteArrayView comm = QByteArrayView(text, commSize).trimmed();
        if (isNew || comm != watched->lastComm) {
            watched->lastComm = comm.toByteArray();
            std::snprintf(path, sizeof path, "%ld/cmdline", process);
            // The name is at the start of the command line; a longer line's rest is not needed.
            const qsizetype lineSize = readSmall(proc, path, text, sizeof text);
            watched->commandLineIsGame =
                isGameProcess({}, QByteArrayView(text, std::max<qsizetype>(lineSize, 0)));
        }
        // Only a process named like the game has its owner and environment read: a tick
        // without a game stays a few reads of small files.
        if ((watched->commandLineIsGame || isGameProcess(watched->lastComm, {})) &&
            isOwnProcessInPrefix(processFolder(process), m_prefix)) {
            found = process;
            break;
        }
    }
    close(proc);
    holdGame(found);
    return m_game >= 0 ? std::optional<qint64>(m_game) : std::nullopt;
}

void LinuxProcessPriorities::holdGame(std::optional<qint64> game)
{
    if (game && *game == m_game && (m_gamePidfd < 0 || !pidfdHasEnded(m_gamePidfd))) {
        return;
    }
    if (m_gamePidfd >= 0) {
        close(m_gamePidfd);
        m_gamePidfd = -1;
    }
    m_game = game.value_or(-1);
    if (!game || !m_systemProc) {
        return;
    }
    m_gamePidfd = openPidfd(*game);
    // The id may have gone to another process between the search and the handle: the comm
    // file kept since the search still reads only while the process it was opened for runs.
    const auto watched = m_watched.find(static_cast<long>(*game));
    char comm[64];
    if (m_gamePidfd >= 0 && watched != m_watched.end() && watched->second.comm >= 0 &&
        pread(watched->second.comm, comm, sizeof comm, 0) < 0) {
        holdGame(std::nullopt);
    }
}

bool LinuxProcessPriorities::isStillGame(qint64 process)
{
    if (process < 0 || process != m_game) {
        return false;
    }
    if (m_gamePidfd >= 0) {
        return !pidfdHasEnded(m_gamePidfd);
    }
    // Without a handle the id is looked at again.
    return isGameInPrefix(processFolder(process), m_prefix);
}

qint64 LinuxProcessPriorities::ownProcess() const
{
    return getpid();
}

std::optional<qint32> LinuxProcessPriorities::priorityClass(qint64 process)
{
    // The process's id is its main thread's.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(process));
    if (errno != 0) {
        return std::nullopt;
    }
    return classOfNice(nice);
}

bool LinuxProcessPriorities::setPriorityClass(qint64 process, qint32 priorityClass,
                                              QString& refusal)
{
    const std::optional<int> nice = niceOfClass(priorityClass);
    if (!nice) {
        refusal = QStringLiteral("no such priority class");
        return false;
    }
    // Only this program's own threads can be kept ones: a thread id of another process that
    // matches a kept id left behind must still change.
    const bool own = process == getpid();
    return setEveryThread(
        m_proc + '/' + QByteArray::number(process) + "/task", process, *nice,
        [own](long thread) { return own && isKeptNiceThread(thread); }, refusal);
}

} // namespace zonarium
