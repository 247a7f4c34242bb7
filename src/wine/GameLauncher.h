#pragma once

#include "core/ZoneTable.h"
#include "zonelists/PerZoneTables.h"

#include <QDeadlineTimer>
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

class MessageBoxes;
class Programs;
class RegistryStore;
class WineHelperClient;

// What a launch needs of the Windows side: the game's window and its registry.
class GameSide
{
public:
    virtual ~GameSide() = default;
    // The game's window; 0 when there is none.
    virtual quint64 findGameWindow() = 0;
    virtual bool closeWindow(quint64 window) = 0;
    virtual bool pressEnter(quint64 window) = 0;
    // Whether a game is still there: its window, or its process still ending.
    virtual bool gameRunning() = 0;
    virtual RegistryStore& registry() = 0;
};

// The real side: the program's helper under Wine in the game's prefix.
class WineGameSide final : public GameSide
{
public:
    WineGameSide(const QString& prefix, const QString& display);
    ~WineGameSide() override;
    quint64 findGameWindow() override;
    bool closeWindow(quint64 window) override;
    bool pressEnter(quint64 window) override;
    bool gameRunning() override;
    RegistryStore& registry() override;
    // The extended style of the game's window; 0 when there is none or it cannot be read.
    qint32 gameWindowStyle();

private:
    QString m_prefix;
    std::shared_ptr<WineHelperClient> m_helper;
    std::unique_ptr<RegistryStore> m_registry;
};

// Whether a process of the game ("subspace.bin") runs in the prefix: Wine shows it under that
// name in /proc/<pid>/comm, and as a Windows path in the first word of its command line. The
// same rule as the priority switch's: only the player's own processes count.
bool GameProcessRunning(const QString& prefix, const QString& procFolder = QStringLiteral("/proc"));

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

// Starts the game into a zone: Favorite.lst, closing a running game, the registry values,
// the start, and Enter in the new window. The waits run on timers, so the window goes on
// working meanwhile, and a new launch takes over from one still waiting.
class GameLauncher final : public QObject
{
    Q_OBJECT

public:
    GameLauncher(GameSide& side, MessageBoxes& boxes, Programs& programs, QWidget* parent,
                 LaunchTimings timings = {});
    ~GameLauncher() override;

    // Runs the steps up to the first wait; the rest follows from the event loop. The
    // per-zone values are taken now. Gives the setting as the launch left it.
    QString launch(const LaunchRequest& request, const PerZoneTables& perZone);
    bool waiting() const { return m_state != State::Idle; }

Q_SIGNALS:
    void status(const QString& line);

private:
    enum class State
    {
        Idle,
        WaitingForClose,
        Sleeping,
        WaitingForWindow
    };
    struct RegistryWrite
    {
        QString key;
        QString name;
        QString value;
    };

    bool gameFilesReady(QString& exePath);
    bool writeFavorites(const QString& path);
    void planRegistry(const PerZoneTables& perZone);
    void closeRunningGame();
    void afterClose();
    void configureAndStart();
    void startGame();
    void onTimer();
    void tell(const QString& text, int icon);

    GameSide& m_side;
    MessageBoxes& m_boxes;
    Programs& m_programs;
    QWidget* m_parent;
    LaunchTimings m_timings;
    QTimer m_timer;
    State m_state = State::Idle;
    QDeadlineTimer m_deadline;
    qint32 m_roundsLeft = 0;
    LaunchRequest m_request;
    QString m_exePath;
    std::vector<RegistryWrite> m_writes;
};

} // namespace zonarium
