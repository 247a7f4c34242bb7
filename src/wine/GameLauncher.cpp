#include "wine/GameLauncher.h"

#include "game/Registry.h"
#include "game/WinePaths.h"
#include "game/ZoneFiles.h"
#include "platform/MessageBoxes.h"
#include "platform/Programs.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

const QString DialogKey = u"Software\\Virgin\\SubSpace\\Dialog"_s;
const QString MessagesKey = u"Software\\Virgin\\SubSpace\\Messages"_s;

QString Seconds(std::chrono::milliseconds time)
{
    return QString::number(static_cast<double>(time.count()) / 1000.0, 'g', 6);
}

} // namespace

GameLauncher::GameLauncher(GameSide& side, MessageBoxes& boxes, Programs& programs, QWidget* parent,
                           LaunchTimings timings)
    : m_side(side), m_boxes(boxes), m_programs(programs), m_parent(parent), m_timings(timings)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &GameLauncher::onTimer);
}

GameLauncher::~GameLauncher() = default;

QString GameLauncher::launch(const LaunchRequest& request, const PerZoneTables& perZone)
{
    // A launch still waiting for a game is overtaken: its remaining steps never run.
    m_timer.stop();
    m_state = State::Idle;
    m_request = request;
    if (!gameFilesReady(m_exePath)) {
        return m_request.subSpacePath;
    }
    if (request.mode == LaunchMode::GameOnly) {
        startGame();
        return m_request.subSpacePath;
    }
    const QString favorites =
        GameFilePath(m_request.subSpacePath, u"Favorite.lst"_s, m_request.prefix);
    const ZoneRecord zone = request.zone.value_or(ZoneRecord{});
    bool write = true;
    if (zone.Address.isEmpty() && zone.Description.isEmpty()) {
        write =
            m_boxes.show(m_parent, {u"You don't have any zones in the list.\r"_s
                                    u"Are you sure you want to create empty Favorite.lst file ?"_s,
                                    MsgButtons::YesNo, MsgIcon::Question, 1}) != MsgResult::No;
    }
    if (write && !writeFavorites(favorites)) {
        return m_request.subSpacePath;
    }
    planRegistry(perZone);
    closeRunningGame();
    return m_request.subSpacePath;
}

bool GameLauncher::gameFilesReady(QString& exePath)
{
    if (m_request.subSpacePath.trimmed().isEmpty()) {
        tell(u"The SubSpace folder is not set, so the game cannot be started.\r"_s
             u"Choose SubSpace's Favorite.lst, or any file in its folder, with "_s
             u"Options > SubSpace Path..."_s,
             0);
        return false;
    }
    QString folder = m_request.subSpacePath;
    exePath = GameFilePath(folder, u"subspace.exe"_s, m_request.prefix);
    if (!QFileInfo(exePath).isFile()) {
        tell(exePath +
                 u"\rThere is no subspace.exe in the SubSpace folder.\r"_s
                 u"Point Options > SubSpace Path... at the folder SubSpace is installed in."_s,
             0);
        return false;
    }
    if (m_programs.findOnPath(u"wine"_s).isEmpty()) {
        tell(u"Wine is not installed: no program \"wine\" was found on the PATH.\r"_s
             u"Install the Linux package \"wine\" (on Debian: sudo apt install wine) "_s
             u"to run SubSpace."_s,
             1);
        return false;
    }
    return true;
}

void GameLauncher::tell(const QString& text, int icon)
{
    m_boxes.show(m_parent,
                 {text, MsgButtons::Ok, icon == 0 ? MsgIcon::Information : MsgIcon::Warning, 0});
}

bool GameLauncher::writeFavorites(const QString& path)
{
    const QByteArray bytes = m_request.zone ? FavoriteListBytes(*m_request.zone) : QByteArray();
    for (;;) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // A failed write after a good open is skipped like every later step.
            file.write(bytes);
            return true;
        }
        const MsgResult answer =
            m_boxes.show(m_parent, {path + u'\r' + file.errorString(), MsgButtons::RetryCancel,
                                    MsgIcon::Information, 0});
        if (answer != MsgResult::Retry) {
            return false;
        }
    }
}

void GameLauncher::planRegistry(const PerZoneTables& perZone)
{
    m_writes.clear();
    const ZonePasswordRow& login = perZone.ZonePasswords(0);
    m_writes.push_back({DialogKey, u"PlayerName"_s, login.PlayerName});
    m_writes.push_back({DialogKey, u"PlayerPassword"_s, login.PlayerPassword});
    const QString name = m_request.zone ? m_request.zone->Name : QString();
    // With no zone there is no name to look for: the defaults alone.
    const int loginRow = m_request.zone ? perZone.FindZonePasswordRow(name) : 0;
    if (loginRow >= 1) {
        const ZonePasswordRow& row = perZone.ZonePasswords(loginRow);
        m_writes.push_back({DialogKey, u"PlayerName"_s, row.PlayerName});
        m_writes.push_back({DialogKey, u"PlayerPassword"_s, row.PlayerPassword});
    }
    m_writes.push_back(
        {MessagesKey, u"ChatName"_s, u"?chat="_s + perZone.ZoneChannels(0).ChatChannel});
    const int channelRow = m_request.zone ? perZone.FindZoneChannelRow(name) : 0;
    if (channelRow >= 1) {
        m_writes.push_back({MessagesKey, u"ChatName"_s,
                            u"?chat="_s + perZone.ZoneChannels(channelRow).ChatChannel});
    }
}

void GameLauncher::closeRunningGame()
{
    const quint64 window = m_side.findGameWindow();
    if (window == 0) {
        afterClose();
        return;
    }
    Q_EMIT status(u"Closing the running game"_s);
    m_side.closeWindow(window);
    m_state = State::WaitingForClose;
    m_deadline = QDeadlineTimer(m_timings.closeTimeout);
    m_timer.start(m_timings.pollInterval);
}

void GameLauncher::afterClose()
{
    m_roundsLeft = m_request.launchSleep;
    if (m_roundsLeft <= 0) {
        configureAndStart();
        return;
    }
    // Rounds of event processing, each a pass of the event loop, as the setting counts them.
    m_state = State::Sleeping;
    m_timer.start(0);
}

void GameLauncher::configureAndStart()
{
    m_state = State::Idle;
    for (const RegistryWrite& write : m_writes) {
        SetRegistryValue(m_side.registry(), HKEY_CURRENT_USER_ROOT, write.key, write.name,
                         write.value, REG_SZ);
    }
    startGame();
    if (m_request.mode == LaunchMode::GoToZone) {
        Q_EMIT status(u"Waiting for the game window"_s);
        m_state = State::WaitingForWindow;
        m_deadline = QDeadlineTimer(m_timings.windowTimeout);
        m_timer.start(m_timings.pollInterval);
    }
}

void GameLauncher::startGame()
{
    Q_EMIT status(u"Starting SubSpace"_s);
    QString error;
    if (!m_programs.startDetached(u"wine"_s, {m_exePath}, QFileInfo(m_exePath).absolutePath(),
                                  error)) {
        Q_EMIT status(u"SubSpace could not be started: "_s + error);
    }
}

void GameLauncher::onTimer()
{
    switch (m_state) {
    case State::Idle:
        return;
    case State::WaitingForClose:
        if (!m_side.gameRunning() || m_deadline.hasExpired()) {
            afterClose();
        } else {
            m_timer.start(m_timings.pollInterval);
        }
        return;
    case State::Sleeping:
        if (--m_roundsLeft <= 0) {
            configureAndStart();
        } else {
            m_timer.start(0);
        }
        return;
    case State::WaitingForWindow:
        if (const quint64 window = m_side.findGameWindow()) {
            m_state = State::Idle;
            m_side.pressEnter(window);
            Q_EMIT status(u"Sent Enter to the game"_s);
        } else if (m_deadline.hasExpired()) {
            m_state = State::Idle;
            Q_EMIT status(u"The game window did not appear within "_s +
                          Seconds(m_timings.windowTimeout) + u" s"_s);
        } else {
            m_timer.start(m_timings.pollInterval);
        }
        return;
    }
}

} // namespace zonarium
