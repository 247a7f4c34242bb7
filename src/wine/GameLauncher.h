#pragma once

#include "core/PerZoneTables.h"
#include "core/ZoneTable.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace zonarium {

class AsyncWineHelper;
class MessageBoxes;
class Programs;

// One value the launch writes to HKEY_CURRENT_USER before the game starts.
struct RegistryWrite
{
    QString key;
    QString name;
    QString value;
};

// What a launch needs of the Windows side: the game's windows and its registry. Every answer
// comes later, from the event loop, and only while context lives: Wine may take seconds.
class GameSide
{
public:
    using WindowsReply = std::function<void(std::optional<QList<quint64>>)>;
    using DoneReply = std::function<void(bool)>;

    virtual ~GameSide() = default;
    // Every window of the game; none when the Windows side could not be asked.
    virtual void findGameWindows(QObject* context, WindowsReply done) = 0;
    virtual void closeWindow(quint64 window, QObject* context, DoneReply done) = 0;
    virtual void pressEnter(quint64 window, QObject* context, DoneReply done) = 0;
    // The values stored in order; done gets the first that could not be, as "Key\Name", or
    // an empty text when all were.
    virtual void writeRegistry(const std::vector<RegistryWrite>& writes, QObject* context,
                               std::function<void(QString)> done) = 0;
    // Whether a process of the game runs in the prefix, its window or not; at once.
    virtual bool gameProcessRunning() = 0;
};

// The real side: the program's helper under Wine in the game's prefix, on its own thread.
class WineGameSide final : public GameSide
{
public:
    WineGameSide(const QString& prefix, const QString& display);
    ~WineGameSide() override;
    void findGameWindows(QObject* context, WindowsReply done) override;
    void closeWindow(quint64 window, QObject* context, DoneReply done) override;
    void pressEnter(quint64 window, QObject* context, DoneReply done) override;
    void writeRegistry(const std::vector<RegistryWrite>& writes, QObject* context,
                       std::function<void(QString)> done) override;
    bool gameProcessRunning() override;
    // The extended style of the game's first window: 0 when there is none, nothing when it
    // could not be read.
    void gameWindowStyle(QObject* context, std::function<void(std::optional<qint32>)> done);
    // Requests asked for and not yet answered.
    int pendingRequests() const;

private:
    QString m_prefix;
    std::unique_ptr<AsyncWineHelper> m_helper;
};

// Whether a process of the game ("subspace.bin") runs in the prefix: Wine shows it under that
// name in /proc/<pid>/comm, and as a Windows path in the first word of its command line. The
// same rule as the priority switch's: only the player's own processes count.
bool isGameRunningInPrefix(const QString& prefix, const QString& procFolder = QStringLiteral("/proc"));

// Said when a launch finds no game folder, and when the player puts off choosing one.
QString gameFolderNeededText();

enum class LaunchMode
{
    GoToZone = 0,
    WithZone = 1,
    GameOnly = 2
};

struct LaunchRequest
{
    LaunchMode mode = LaunchMode::GoToZone;
    // The selected zone; none when no line is selected.
    std::optional<ZoneRecord> zone;
    // The "SubSpace Path" setting; a launch leaves it as JoinPath does.
    QString subSpacePath;
    QString prefix;
    qint32 launchSleep = 0;
};

struct LaunchTimings
{
    std::chrono::milliseconds pollInterval{100};
    std::chrono::milliseconds windowTimeout{60000};
    std::chrono::milliseconds closeTimeout{10000};
};

// Starts the game into a zone: closing a running game, the registry values, Favorite.lst,
// the start, and Enter in the new window. Every wait runs on timers and every question to
// Wine is answered through the event loop, so the window goes on working meanwhile, and a new
// launch takes over from one still under way. Nothing is claimed that did not happen: a step
// that fails stops the launch before the game starts and says what failed.
class GameLauncher final : public QObject
{
    Q_OBJECT

public:
    GameLauncher(GameSide& side, MessageBoxes& boxes, Programs& programs, QWidget* parent,
                 LaunchTimings timings = {});
    // Without a window: the boxes have no parent.
    GameLauncher(GameSide& side, MessageBoxes& boxes, Programs& programs);
    ~GameLauncher() override;

    // Runs the steps up to the first wait; the rest follows from the event loop. The
    // per-zone values are taken now. Gives the setting as the launch left it.
    QString launch(const LaunchRequest& request, const PerZoneTables& perZone);
    bool waiting() const { return m_state != State::Idle; }
    // Where the started game's error output goes (created anew at each start).
    void setErrorOutputFile(const QString& path) { m_errorOutputFile = path; }

Q_SIGNALS:
    void status(const QString& line);
    // The launch ended: succeeded when every step of its mode was done (for "go to zone",
    // Enter reached the game's window); otherwise reason says what failed.
    void finished(bool succeeded, const QString& reason);

private:
    enum class State
    {
        Idle,
        LookingForGame,
        WaitingForClose,
        Sleeping,
        Configuring,
        WaitingForWindow,
        PressingEnter
    };

    bool gameFilesReady();
    bool writeFavorites();
    void planRegistry(const PerZoneTables& perZone);
    void lookForRunningGame();
    void closeWindows(QList<quint64> windows);
    void waitForClose();
    void checkClosed();
    void afterClose();
    void configure();
    void startGame();
    void lookForNewWindow();
    void pressEnter(quint64 window);
    void onTimer();
    // Ends the launch; a failure is said in a box (and in the status log) unless quiet.
    void succeed(const QString& line);
    void fail(const QString& text, bool box = true);
    QString startFailureText() const;
    // Runs reply only while the launch that asked is still the current one.
    template <typename Reply>
    auto current(Reply reply);

    GameSide& m_side;
    MessageBoxes& m_boxes;
    Programs& m_programs;
    QWidget* m_parent;
    LaunchTimings m_timings;
    QTimer m_timer;
    State m_state = State::Idle;
    quint64 m_launchNumber = 0;
    QDeadlineTimer m_deadline;
    qint32 m_roundsLeft = 0;
    LaunchRequest m_request;
    bool m_writeFavorites = true;
    QString m_exePath;
    std::vector<RegistryWrite> m_writes;
    // The game's windows seen before this launch's start: Enter never goes to one of them.
    QList<quint64> m_windowsBefore;
    std::optional<qint64> m_startedProcess;
    QString m_errorOutputFile;
};

} // namespace zonarium
