/*
 * Gives the launcher its view of a game in one Wine prefix. Window and registry work is handed as
 * jobs to an asynchronous helper, which runs them against a `HelperSide` and passes the result to
 * the `done` callback along with the caller's context. The process check takes another path: it
 * scans the process folder directly and answers at once, without the helper.
 */
#include "wine/GameLauncher.h"

#include "game/Registry.h"
#include "platform/LinuxProcessPriorities.h"
#include "wine/AsyncWineHelper.h"
#include "wine/WineHelperClient.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace zonarium {

WineGameSide::WineGameSide(const QString& prefix, const QString& display) : m_prefix(prefix)
{
    WineHelperSettings settings;
    settings.prefix = prefix;
    settings.display = display;
    m_helper = std::make_unique<AsyncWineHelper>(settings);
}

WineGameSide::~WineGameSide() = default;

void WineGameSide::findGameWindows(QObject* context, WindowsReply done)
{
    m_helper->run<std::optional<QList<quint64>>>(
        context,
        [](HelperSide& side) { return side.helper.findWindows(GameWindowClass, GameWindowTitle); },
        std::move(done));
}

void WineGameSide::closeWindow(quint64 window, QObject* context, DoneReply done)
{
    m_helper->run<bool>(
        context, [window](HelperSide& side) { return side.helper.closeWindow(window); },
        std::move(done));
}

void WineGameSide::pressEnter(quint64 window, QObject* context, DoneReply done)
{
    m_helper->run<bool>(
        context, [window](HelperSide& side) { return side.helper.pressEnter(window); },
        std::move(done));
}

void WineGameSide::writeRegistry(const std::vector<RegistryWrite>& writes, QObject* context,
                                 std::function<void(QString)> done)
{
    // The job captures its own copy of the writes, so it does not depend on the caller's vector
    // staying alive.
    m_helper->run<QString>(
        context,
        [writes](HelperSide& side) -> QString {
            for (const RegistryWrite& write : writes) {
                // The first failure ends the job, and values written before it stay written. The
                // reply names the culprit by the last part of its key: key `Software\A\B` with
                // name `C` gives `B\C`. An empty reply means that no write failed.
                if (setRegistryValue(side.registry, HKEY_CURRENT_USER_ROOT, write.key,
                                     write.name, write.value, REG_SZ) != 0) {
                    return write.key.section(u'\\', -1) + u'\\' + write.name;
                }
            }
            return QString();
        },
        std::move(done));
}

bool WineGameSide::gameProcessRunning()
{
    return isGameRunningInPrefix(m_prefix);
}

void WineGameSide::gameWindowStyle(QObject* context,
                                   std::function<void(std::optional<qint32>)> done)
{
    m_helper->run<std::optional<qint32>>(
        context,
        [](HelperSide& side) -> std::optional<qint32> {
            const std::optional<QList<quint64>> windows =
                side.helper.findWindows(GameWindowClass, GameWindowTitle);
            if (!windows) {
                return std::nullopt;
            }
            // No window is a valid answer and gives style 0, while an empty optional means the
            // helper could not tell.
            if (windows->isEmpty()) {
                return 0;
            }
            // With several matches the first one counts. The window may vanish between the two
            // requests, in which case the style request fails and the reply is empty.
            const std::optional<quint32> style = side.helper.extendedStyle(windows->front());
            return style ? std::optional<qint32>(static_cast<qint32>(*style)) : std::nullopt;
        },
        std::move(done));
}

int WineGameSide::pendingRequests() const
{
    return m_helper->pending();
}

bool isGameRunningInPrefix(const QString& prefix, const QString& procFolder)
{
    const QDir proc(procFolder);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        // Processes appear as folders with numeric names, so `1234` is examined and `self` is
        // skipped.
        entry.toLongLong(&number);
        if (number && isGameInPrefix(proc.filePath(entry), prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace zonarium
