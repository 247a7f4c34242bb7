#include "platform/LinuxProcessPriorities.h"

#include "platform/KeptNiceThreads.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zonarium {

namespace {

constexpr QByteArrayView GameName = "subspace.bin";
constexpr std::array<int, 4> Nices{0, 19, -10, -20};

// The whole numbers among a folder's entries, ascending: process or thread ids.
std::vector<long> NumberedEntries(const QByteArray& folder)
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
qsizetype ReadSmall(int folder, const char* path, char* buffer, qsizetype size)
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
bool IsKernelThread(QByteArrayView stat)
{
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0) {
        return false;
    }
    const QList<QByteArray> fields = stat.sliced(nameEnd + 1).toByteArray().simplified().split(' ');
    constexpr qulonglong KernelThreadFlag = 0x00200000;
    return fields.size() > 6 && (fields.at(6).toULongLong() & KernelThreadFlag) != 0;
}

bool HoldsGameName(QByteArrayView text)
{
    // Lower-casing the text is enough: the name looked for is lower case.
    return QByteArray(text.data(), text.size()).toLower().contains(GameName);
}

// Every thread's nice value set to nice, but for the threads that keep theirs; false with
// errno's reason when the first change, the main thread's unless it is kept, is refused,
// which leaves the process as it was.
bool SetEveryThread(const QByteArray& taskFolder, qint64 process, int nice,
                    const std::function<bool(long)>& kept, QString& refusal)
{
    long first = process;
    if (kept(first)) {
        const std::vector<long> threads = NumberedEntries(taskFolder);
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
        for (const long thread : NumberedEntries(taskFolder)) {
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

} // namespace

std::optional<int> NiceOfClass(qint32 priorityClass)
{
    const auto* found =
        std::find(PriorityClassList.begin(), PriorityClassList.end(), priorityClass);
    if (found == PriorityClassList.end()) {
        return std::nullopt;
    }
    return Nices.at(static_cast<std::size_t>(found - PriorityClassList.begin()));
}

std::optional<qint32> ClassOfNice(int nice)
{
    const auto* found = std::find(Nices.begin(), Nices.end(), nice);
    if (found == Nices.end()) {
        return std::nullopt;
    }
    return PriorityClassList.at(static_cast<std::size_t>(found - Nices.begin()));
}

bool IsGameProcess(QByteArrayView comm, QByteArrayView commandLine)
{
    if (HoldsGameName(comm)) {
        return true;
    }
    const qsizetype end = commandLine.indexOf('\0');
    QByteArrayView first = end < 0 ? commandLine : commandLine.first(end);
    const qsizetype slash =
        std::max(first.lastIndexOf(QByteArrayView("/")), first.lastIndexOf(QByteArrayView("\\")));
    first = first.sliced(slash + 1);
    return HoldsGameName(first);
}

LinuxProcessPriorities::LinuxProcessPriorities(const QString& procFolder)
    : m_proc(QFile::encodeName(procFolder))
{
}

LinuxProcessPriorities::~LinuxProcessPriorities()
{
    for (auto& [process, watched] : m_watched) {
        if (watched.comm >= 0) {
            close(watched.comm);
        }
    }
}

void LinuxProcessPriorities::forget(std::map<long, Watched>::iterator process)
{
    if (process->second.comm >= 0) {
        close(process->second.comm);
        --m_openComms;
    }
    m_watched.erase(process);
}

std::optional<qint64> LinuxProcessPriorities::findGameProcess()
{
    const int proc = open(m_proc.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) {
        return std::nullopt;
    }
    const std::vector<long> running = NumberedEntries(m_proc);
    // Processes that ended are forgotten, so that a reused id is looked at anew.
    for (auto watched = m_watched.begin(); watched != m_watched.end();) {
        const auto next = std::next(watched);
        if (!std::binary_search(running.begin(), running.end(), watched->first)) {
            forget(watched);
        }
        watched = next;
    }
    std::optional<qint64> found;
    char path[48];
    char text[4096];
    for (const long process : running) {
        auto [entry, isNew] = m_watched.try_emplace(process);
        Watched& watched = entry->second;
        if (isNew) {
            std::snprintf(path, sizeof path, "%ld/stat", process);
            const qsizetype size = ReadSmall(proc, path, text, sizeof text - 1);
            watched.kernel = size > 0 && IsKernelThread(QByteArrayView(text, size));
            std::snprintf(path, sizeof path, "%ld/comm", process);
            // Within a bound, so that a machine of thousands of processes keeps the program's
            // own files openable.
            if (!watched.kernel && m_openComms < MaxOpenComms) {
                watched.comm = openat(proc, path, O_RDONLY | O_CLOEXEC);
                m_openComms += watched.comm >= 0 ? 1 : 0;
            }
        }
        if (watched.kernel) {
            continue;
        }
        qsizetype commSize = 0;
        if (watched.comm >= 0) {
            commSize = pread(watched.comm, text, 64, 0);
        } else {
            std::snprintf(path, sizeof path, "%ld/comm", process);
            commSize = ReadSmall(proc, path, text, 64);
        }
        if (commSize < 0) {
            continue; // Ended meanwhile.
        }
        const QByteArrayView comm = QByteArrayView(text, commSize).trimmed();
        if (isNew || comm != watched.lastComm) {
            watched.lastComm = comm.toByteArray();
            std::snprintf(path, sizeof path, "%ld/cmdline", process);
            // The name is at the start of the command line; a longer line's rest is not needed.
            const qsizetype lineSize = ReadSmall(proc, path, text, sizeof text);
            watched.commandLineIsGame =
                IsGameProcess({}, QByteArrayView(text, std::max<qsizetype>(lineSize, 0)));
        }
        if (watched.commandLineIsGame || IsGameProcess(watched.lastComm, {})) {
            found = process;
            break;
        }
    }
    close(proc);
    return found;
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
    return ClassOfNice(nice);
}

bool LinuxProcessPriorities::setPriorityClass(qint64 process, qint32 priorityClass,
                                              QString& refusal)
{
    const std::optional<int> nice = NiceOfClass(priorityClass);
    if (!nice) {
        refusal = QStringLiteral("no such priority class");
        return false;
    }
    // Only this program's own threads can be kept ones: a thread id of another process that
    // matches a kept id left behind must still change.
    const bool own = process == getpid();
    return SetEveryThread(
        m_proc + '/' + QByteArray::number(process) + "/task", process, *nice,
        [own](long thread) { return own && isKeptNiceThread(thread); }, refusal);
}

} // namespace zonarium
