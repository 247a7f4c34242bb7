/*
 * Carries a launch through a chain of steps, each begun by the reply or timer tick that ended the
 * one before: check the files, close a running game, store the registry values and Favorite.lst,
 * start Wine, find the new window, press Enter. One timer serves every wait, and m_state tells
 * onTimer which step is due. A game-only launch skips the closing and the writing, and only "go to
 * zone" presses Enter. Replies to an overtaken launch are dropped; one not overtaken ends in
 * succeed or fail, which return to Idle and emit finished.
 */
#include "wine/GameLauncher.h"

#include "game/WinePaths.h"
#include "game/WindowsProgram.h"
#include "game/ZoneFiles.h"
#include "platform/MessageBoxes.h"
#include "platform/PrivateFiles.h"
#include "platform/Programs.h"
#include "settings/SettingsFile.h"
#include "wine/WineHelperFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

const QString DialogKey = u"Software\\Virgin\\SubSpace\\Dialog"_s;
const QString MessagesKey = u"Software\\Virgin\\SubSpace\\Messages"_s;
const QString NotClosed = u"The running SubSpace did not close"_s;
// What of the game's error output a failed start shows: enough to name the fault.
constexpr int ErrorLinesShown = 8;
constexpr qint64 ErrorBytesRead = 4096;

// Six significant digits without trailing zeros: 10000 ms reads "10" and 1500 ms reads "1.5".
QString seconds(std::chrono::milliseconds time)
{
    return QString::number(static_cast<double>(time.count()) / 1000.0, 'g', 6);
}

// Blank lines do not count toward the limit, and a line that crosses the byte limit is shown cut
// off. A file that cannot be opened gives no lines, so the failure text simply leaves that part
// out.
QStringList firstLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines;
    for (const QByteArray& line : file.read(ErrorBytesRead).split('\n')) {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (!text.isEmpty() && lines.size() < ErrorLinesShown) {
            lines.append(text);
        }
    }
    return lines;
}

} // namespace

GameLauncher::GameLauncher(GameSide& side, MessageBoxes& boxes, Programs& programs, QWidget* parent,
                           LaunchTimings timings)
    : m_side(side), m_boxes(boxes), m_programs(programs), m_parent(parent), m_timings(timings)
{
    // Each poll starts the timer again only after its reply has come, so a slow Wine never has
    // polls piling up behind one another.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &GameLauncher::onTimer);
}

GameLauncher::GameLauncher(GameSide& side, MessageBoxes& boxes, Programs& programs)
    : GameLauncher(side, boxes, programs, nullptr)
{
}

GameLauncher::~GameLauncher() = default;

// The launch number is copied when the reply is wrapped and compared when it runs: a reply wrapped
// in launch 1 does nothing once launch 2 has begun. Every question put to the game side needs this
// wrapper, or an old answer would drive the new launch. The return type is deduced, so this
// definition must stand above its uses.
template <typename Reply>
auto GameLauncher::current(Reply reply)
{
    return [this, number = m_launchNumber, reply = std::move(reply)](auto&&... arguments) {
        if (number == m_launchNumber) {
            reply(std::forward<decltype(arguments)>(arguments)...);
        }
    };
}

QString gameFolderNeededText()
{
    return u"Launching SubSpace needs its folder, the one that holds subspace.exe: choose it "_s
           u"with Options > SubSpace Path..."_s;
}

// Can emit finished before it returns, when the checks fail, so callers must be connected
// beforehand. Each return gives the path held in m_request, the copy the steps work on, not the
// caller's.
QString GameLauncher::launch(const LaunchRequest& request, const PerZoneTables& perZone)
{
    // A launch still under way is overtaken: its remaining steps and answers never run.
    ++m_launchNumber;
    m_timer.stop();
    m_state = State::Idle;
    m_request = request;
    m_windowsBefore.clear();
    m_startedProcess.reset();
    // Checked before anything is closed or written, so a launch that lacks its files or Wine
    // leaves a running game alone.
    if (!gameFilesReady()) {
        return m_request.subSpacePath;
    }
    if (request.mode == LaunchMode::GameOnly) {
        // A game left running keeps its window; the watch of the new start looks past it.
        m_state = State::LookingForGame;
        m_side.findGameWindows(this, current([this](std::optional<QList<quint64>> windows) {
            m_windowsBefore = windows.value_or(QList<quint64>{});
            startGame();
        }));
        return m_request.subSpacePath;
    }
    const ZoneRecord zone = request.zone.value_or(ZoneRecord{});
    m_writeFavorites = true;
    if (zone.address.isEmpty() && zone.description.isEmpty()) {
        // Only No keeps the old file; every other answer lets the empty list be written.
        m_writeFavorites =
            m_boxes.show(m_parent, {u"You don't have any zones in the list.\n"_s
                                    u"Are you sure you want to create empty Favorite.lst file ?"_s,
                                    MsgButtons::YesNo, MsgIcon::Question, 1}) != MsgResult::No;
    }
    // The strings are copied into m_writes here, because perZone is only a reference and the
    // writing happens after this call has returned.
    planRegistry(perZone);
    lookForRunningGame();
    return m_request.subSpacePath;
}

// A check that does not pass has already called fail, so the caller only has to return. On success
// m_exePath is set for the start and for the failure text.
bool GameLauncher::gameFilesReady()
{
    if (m_request.subSpacePath.trimmed().isEmpty()) {
        fail(gameFolderNeededText());
        return false;
    }
    m_exePath = gameFilePath(m_request.subSpacePath, u"subspace.exe"_s, m_request.prefix);
    if (!QFileInfo(m_exePath).isFile()) {
        fail(m_exePath +
             u"\nThere is no subspace.exe in the SubSpace folder.\n"_s
             u"Point Options > SubSpace Path... at the folder SubSpace is installed in."_s);
        return false;
    }
    if (m_programs.findOnPath(u"wine"_s).isEmpty()) {
        fail(u"Wine is not installed: no program \"wine\" was found on the PATH.\n"_s
             u"Install the Linux package \"wine\" (on Debian: sudo apt install wine) "_s
             u"to run SubSpace."_s);
        return false;
    }
    return true;
}

// Row 0 holds the defaults, and a zone's own row is added after them. The values are stored in
// order, so the later write wins: for a zone found at row 3, PlayerName is written from row 0 and
// then from row 3. A result below 1 means no row of its own, and the defaults stand.
void GameLauncher::planRegistry(const PerZoneTables& perZone)
{
    m_writes.clear();
    const ZonePasswordRow& login = perZone.zonePasswords(0);
    m_writes.push_back({DialogKey, u"PlayerName"_s, login.playerName});
    m_writes.push_back({DialogKey, u"PlayerPassword"_s, login.playerPassword});
    const QString name = m_request.zone ? m_request.zone->name : QString();
    // With no zone there is no name to look for: the defaults alone.
    const int loginRow = m_request.zone ? perZone.findZonePasswordRow(name) : 0;
    if (loginRow >= 1) {
        const ZonePasswordRow& row = perZone.zonePasswords(loginRow);
        m_writes.push_back({DialogKey, u"PlayerName"_s, row.playerName});
        m_writes.push_back({DialogKey, u"PlayerPassword"_s, row.playerPassword});
    }
    m_writes.push_back(
        {MessagesKey, u"ChatName"_s, u"?chat="_s + perZone.zoneChannels(0).chatChannel});
    const int channelRow = m_request.zone ? perZone.findZoneChannelRow(name) : 0;
    if (channelRow >= 1) {
        m_writes.push_back({MessagesKey, u"ChatName"_s,
                            u"?chat="_s + perZone.zoneChannels(channelRow).chatChannel});
    }
}

void GameLauncher::lookForRunningGame()
{
    m_state = State::LookingForGame;
    m_side.findGameWindows(this, current([this](std::optional<QList<quint64>> windows) {
        if (windows && !windows->isEmpty()) {
            closeWindows(*windows);
        } else if (m_side.gameProcessRunning()) {
            // A game without a window we can reach (still starting, or Wine did not answer)
            // is given the close wait to end by itself.
            waitForClose();
        } else {
            afterClose();
        }
    }));
}

// Asks the windows one at a time, each reply calling this again with the rest: for windows 7 and 9
// it asks 7, then 9, and the empty list then starts the wait. The state is set on the first pass,
// so the status line is said once. One window that cannot be asked ends the launch.
void GameLauncher::closeWindows(QList<quint64> windows)
{
    if (windows.isEmpty()) {
        waitForClose();
        return;
    }
    if (m_state != State::WaitingForClose) {
        Q_EMIT status(u"Closing the running game"_s);
        m_state = State::WaitingForClose;
    }
    const quint64 window = windows.takeFirst();
    m_side.closeWindow(window, this, current([this, windows](bool asked) {
        if (!asked) {
            fail(NotClosed + u"\nIt could not be asked to close: close it and launch again."_s);
            return;
        }
        closeWindows(windows);
    }));
}

void GameLauncher::waitForClose()
{
    m_state = State::WaitingForClose;
    // The time allowed runs from after the last window was asked, not from the first.
    m_deadline = QDeadlineTimer(m_timings.closeTimeout);
    m_timer.start(m_timings.pollInterval);
}

// Both the windows and the process must be gone. When Wine gives no answer no window counts as
// left, and the process check alone decides. The deadline is looked at after that, so a game found
// closed on the last poll still goes on.
void GameLauncher::checkClosed()
{
    m_side.findGameWindows(this, current([this](std::optional<QList<quint64>> windows) {
        const bool windowLeft = windows && !windows->isEmpty();
        if (!windowLeft && !m_side.gameProcessRunning()) {
            afterClose();
        } else if (m_deadline.hasExpired()) {
            fail(NotClosed + u" within "_s + seconds(m_timings.closeTimeout) +
                 u" s: close it and launch again."_s);
        } else {
            m_timer.start(m_timings.pollInterval);
        }
    }));
}

void GameLauncher::afterClose()
{
    // A setting of 3 gives three zero-length timer events before configure runs; zero or a
    // negative value goes there at once.
    m_roundsLeft = m_request.launchSleep;
    if (m_roundsLeft <= 0) {
        configure();
        return;
    }
    // Rounds of event processing, each a pass of the event loop, as the setting counts them.
    m_state = State::Sleeping;
    m_timer.start(0);
}

// The order matters: the registry values and Favorite.lst must be in place before the game starts,
// and the windows are listed last so that the list is fresh when the new one is looked for.
void GameLauncher::configure()
{
    m_state = State::Configuring;
    m_side.writeRegistry(m_writes, this, current([this](const QString& failed) {
        if (!failed.isEmpty()) {
            fail(u"SubSpace was not started: the player name, password and chat channel "_s
                 u"could not be stored in Wine's registry ("_s +
                 failed + u")."_s);
            return;
        }
        // A failed write has already ended the launch through fail, so nothing more is reported
        // here.
        if (m_writeFavorites && !writeFavorites()) {
            return;
        }
        // The windows there now are not the new game's, whatever the close step saw.
        m_side.findGameWindows(this, current([this](std::optional<QList<quint64>> windows) {
            m_windowsBefore = windows.value_or(m_windowsBefore);
            startGame();
        }));
    }));
}

// Tries until the write succeeds or the player gives up. Without a zone the bytes are empty, and
// so is the file.
bool GameLauncher::writeFavorites()
{
    const QString path = gameFilePath(m_request.subSpacePath, u"Favorite.lst"_s, m_request.prefix);
    const QByteArray bytes = m_request.zone ? favoriteListBytes(*m_request.zone) : QByteArray();
    for (;;) {
        // In one step: a full disk leaves the old list whole, never half of the new one.
        QString error;
        if (writeFileAtomically(path, bytes, &error)) {
            return true;
        }
        const MsgResult answer =
            m_boxes.show(m_parent, {path + u'\n' + error + u"\nSubSpace was not started."_s,
                                    MsgButtons::RetryCancel, MsgIcon::Critical, 0});
        if (answer != MsgResult::Retry) {
            // No second box, since the player has just answered one with the same error.
            fail(u"Favorite.lst could not be written: "_s + error, false);
            return false;
        }
    }
}

void GameLauncher::startGame()
{
    Q_EMIT status(u"Starting SubSpace"_s);
    // A path already set is used as it is. Otherwise the log goes into the helper's cache folder,
    // and if that cannot be prepared the output is discarded and a failed start shows no lines
    // from Wine.
    QString errorFile = m_errorOutputFile;
    if (errorFile.isEmpty()) {
        const QString folder = wineHelperCacheFolder();
        errorFile = preparePrivateFolder(folder) ? folder + u"/subspace-errors.log"_s
                                                 : QProcess::nullDevice();
    }
    QString error;
    m_startedProcess = m_programs.startWatched(
        u"wine"_s, {m_exePath}, QFileInfo(m_exePath).absolutePath(), errorFile, error);
    if (!m_startedProcess) {
        fail(u"SubSpace could not be started: "_s + error);
        return;
    }
    // Kept for startFailureText, which reads back the file this start wrote to.
    m_errorOutputFile = errorFile;
    if (m_request.mode == LaunchMode::GoToZone) {
        Q_EMIT status(u"Waiting for the game window"_s);
    }
    m_state = State::WaitingForWindow;
    m_deadline = QDeadlineTimer(m_timings.windowTimeout);
    m_timer.start(m_timings.pollInterval);
}

// A new window is looked for first, then an early end, then the deadline, so a window that appears
// on the last poll still counts.
void GameLauncher::lookForNewWindow()
{
    m_side.findGameWindows(this, current([this](std::optional<QList<quint64>> windows) {
        // Only a window that was not there before the start belongs to the game started.
        for (const quint64 window : windows.value_or(QList<quint64>{})) {
            if (!m_windowsBefore.contains(window)) {
                if (m_request.mode == LaunchMode::GoToZone) {
                    pressEnter(window);
                } else {
                    succeed({});
                }
                return;
            }
        }
        // Both must be gone: the wine process started here may end while the game itself runs on.
        // m_startedProcess holds a value here, since startGame set it before this wait and only
        // launch clears it, which also makes this reply stale.
        if (m_programs.hasEnded(*m_startedProcess) && !m_side.gameProcessRunning()) {
            fail(startFailureText());
        } else if (m_deadline.hasExpired()) {
            // Only "go to zone" needs the window, to send Enter to it. The other modes count as
            // done when time runs out with the game or its starter still alive.
            if (m_request.mode == LaunchMode::GoToZone) {
                fail(u"The game window did not appear within "_s +
                         seconds(m_timings.windowTimeout) + u" s"_s,
                     false);
            } else {
                succeed({});
            }
        } else {
            m_timer.start(m_timings.pollInterval);
        }
    }));
}

void GameLauncher::pressEnter(quint64 window)
{
    m_state = State::PressingEnter;
    m_side.pressEnter(window, this, current([this](bool sent) {
        if (sent) {
            succeed(u"Sent Enter to the game"_s);
        } else {
            // The game is left running; the failure goes to the status line and to finished,
            // without a box.
            fail(u"Enter could not be sent to the game: it stays at its menus"_s, false);
        }
    }));
}

QString GameLauncher::startFailureText() const
{
    QString text = u"SubSpace ended before its window appeared."_s;
    const QStringList lines = firstLines(m_errorOutputFile);
    if (!lines.isEmpty()) {
        text += u"\nWine said:\n"_s + lines.join(u'\n');
    }
    // The advice needs both signs: a 32-bit program, and "wine32" in any letter case among the
    // lines shown. Either one alone would not point to a missing 32-bit Wine.
    if (is32BitWindowsProgram(m_exePath) &&
        lines.join(u' ').contains(u"wine32"_s, Qt::CaseInsensitive)) {
        text += u"\n\nSubSpace is a 32-bit Windows program, and this Wine runs 64-bit programs "_s
                u"only. Install 32-bit Wine:\n"_s
                u"sudo dpkg --add-architecture i386\n"_s
                u"sudo apt update\n"_s
                u"sudo apt install wine32:i386"_s;
    }
    return text;
}

void GameLauncher::onTimer()
{
    // The first four states wait for a reply or for nothing, so a tick has no work there. With no
    // default case, a compiler that checks switches can point out a newly added state.
    switch (m_state) {
    case State::Idle:
    case State::LookingForGame:
    case State::Configuring:
    case State::PressingEnter:
        return;
    case State::WaitingForClose:
        checkClosed();
        return;
    case State::Sleeping:
        if (--m_roundsLeft <= 0) {
            configure();
        } else {
            m_timer.start(0);
        }
        return;
    case State::WaitingForWindow:
        lookForNewWindow();
        return;
    }
}

// Idle is set before the signals, so a slot on finished sees waiting() as false and may launch
// again at once.
void GameLauncher::succeed(const QString& line)
{
    m_state = State::Idle;
    if (!line.isEmpty()) {
        Q_EMIT status(line);
    }
    Q_EMIT finished(true, {});
}

void GameLauncher::fail(const QString& text, bool box)
{
    m_state = State::Idle;
    m_timer.stop();
    // The status takes one line, so line breaks become spaces; the box and finished get the text
    // as it was.
    Q_EMIT status(QString(text).replace(u'\n', u' '));
    if (box) {
        m_boxes.show(m_parent, {text, MsgButtons::Ok, MsgIcon::Critical, 0});
    }
    Q_EMIT finished(false, text);
}

} // namespace zonarium
