#pragma once

#include "platform/ProcessPriorities.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace zonarium {

// Processes as /proc shows them; a class is the nice value of every thread (each thread of a
// Linux process keeps its own, and a game's drawing and sound threads must follow too).
class LinuxProcessPriorities final : public ProcessPriorities
{
public:
    // Only the player's own processes in the game's Wine prefix can be the game.
    explicit LinuxProcessPriorities(const QString& prefix,
                                    const QString& procFolder = QStringLiteral("/proc"));
    ~LinuxProcessPriorities() override;
    LinuxProcessPriorities(const LinuxProcessPriorities&) = delete;
    LinuxProcessPriorities& operator=(const LinuxProcessPriorities&) = delete;

    std::optional<qint64> findGameProcess() override;
    bool isStillGame(qint64 process) override;
    qint64 ownProcess() const override;
    std::optional<qint32> priorityClass(qint64 process) override;
    bool setPriorityClass(qint64 process, qint32 priorityClass, QString& refusal) override;

private:
    // What the last search learnt of a process. The search runs every second, and opening
    // two files of every process each time costs milliseconds on a busy machine, so the comm
    // file stays open and is read again in place, and the command line is read only when the
    // comm changed (an exec changes both).
    struct Watched
    {
        int comm = -1;
        QByteArray lastComm;
        bool commandLineIsGame = false;
        // A kernel thread never becomes the game.
        bool kernel = false;
    };
    // The process's entry, made and its comm file opened when it has none.
    Watched& watch(int proc, long process, bool& isNew);
    void forget(long process);
    QString processFolder(qint64 process) const;
    // Keeps a handle of the game found, which tells when it ends even once its id is reused.
    void holdGame(std::optional<qint64> game);

    QByteArray m_proc;
    QString m_prefix;
    // pidfds name processes of this system's /proc only, not of a folder standing in for it.
    bool m_systemProc = false;
    std::map<long, Watched> m_watched;
    int m_openComms = 0;
    // The game the last search found; -1 for none.
    qint64 m_game = -1;
    // -1 without one: no game, another proc folder, or a kernel without pidfds.
    int m_gamePidfd = -1;
};

// Whether /proc shows this process as the game: its comm, or the file name of the first word
// of its command line (a Windows path under Wine), holds "subspace.bin" in any letter case.
bool isGameProcess(QByteArrayView comm, QByteArrayView commandLine);

// Whether the process of this /proc folder is the player's own (this user owns the folder)
// and runs in the Wine prefix: its WINEPREFIX, or ~/.wine when it has none. A game of another
// user or of another prefix is not ours to change or to wait for.
bool isOwnProcessInPrefix(const QString& processFolder, const QString& prefix);
// Whether the process of this /proc folder is the game (IsGameProcess by its comm and command
// line) and IsOwnProcessInPrefix.
bool isGameInPrefix(const QString& processFolder, const QString& prefix);

// A class is the nice value of every thread: Normal 0, Idle 19, High -10, Real Time -20.
std::optional<int> niceOfClass(qint32 priorityClass);
// The class whose nice value this is; none for any other value.
std::optional<qint32> classOfNice(int nice);

} // namespace zonarium
