#include "wine/GameLauncher.h"

#include "platform/LinuxProcessPriorities.h"
#include "wine/PrefixRegistry.h"
#include "wine/WineHelperClient.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace zonarium {

WineGameSide::WineGameSide(const QString& prefix, const QString& display) : m_prefix(prefix)
{
    WineHelperSettings settings;
    settings.prefix = prefix;
    settings.display = display;
    m_helper = std::make_shared<WineHelperClient>(settings);
    m_registry = std::make_unique<PrefixRegistry>(prefix, m_helper);
}

WineGameSide::~WineGameSide() = default;

quint64 WineGameSide::findGameWindow()
{
    return m_helper->findWindow(GameWindowClass, GameWindowTitle);
}

bool WineGameSide::closeWindow(quint64 window)
{
    return m_helper->closeWindow(window);
}

bool WineGameSide::pressEnter(quint64 window)
{
    return m_helper->pressEnter(window);
}

bool WineGameSide::gameRunning()
{
    return findGameWindow() != 0 || GameProcessRunning(m_prefix);
}

qint32 WineGameSide::gameWindowStyle()
{
    const quint64 window = findGameWindow();
    if (window == 0) {
        return 0;
    }
    return static_cast<qint32>(m_helper->extendedStyle(window).value_or(0));
}

RegistryStore& WineGameSide::registry()
{
    // The window search before any write has started the helper, so the values go to the
    // running Wine server, where the game reads them.
    return *m_registry;
}

bool GameProcessRunning(const QString& prefix, const QString& procFolder)
{
    const QDir proc(procFolder);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.toLongLong(&number);
        if (number && IsGameInPrefix(proc.filePath(entry), prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace zonarium
