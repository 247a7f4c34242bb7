#include "wine/GameLauncher.h"

#include "wine/PrefixRegistry.h"
#include "wine/WineHelperClient.h"

#include <QDir>
#include <QFile>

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

namespace {

// Whether the process runs in the prefix: a game of another prefix is not ours to wait for.
bool InPrefix(const QString& processFolder, const QString& prefix)
{
    QFile environ(processFolder + u"/environ"_s);
    if (!environ.open(QIODevice::ReadOnly)) {
        return false;
    }
    QString own = QDir::homePath() + u"/.wine"_s;
    for (const QByteArray& entry : environ.readAll().split('\0')) {
        if (entry.startsWith("WINEPREFIX=") && entry.size() > 11) {
            own = QFile::decodeName(entry.mid(11));
        }
    }
    return QDir::cleanPath(own) == QDir::cleanPath(prefix);
}

} // namespace

bool GameProcessRunning(const QString& prefix, const QString& procFolder)
{
    const QString game = u"subspace.bin"_s;
    const QDir proc(procFolder);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.toLongLong(&number);
        if (!number || !InPrefix(proc.filePath(entry), prefix)) {
            continue;
        }
        QFile comm(proc.filePath(entry + u"/comm"_s));
        if (comm.open(QIODevice::ReadOnly) &&
            QString::fromUtf8(comm.readAll().trimmed()).compare(game, Qt::CaseInsensitive) == 0) {
            return true;
        }
        QFile cmdline(proc.filePath(entry + u"/cmdline"_s));
        if (!cmdline.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray all = cmdline.readAll();
        QString first = QString::fromUtf8(all.left(all.indexOf('\0')));
        first = first.mid(qMax(first.lastIndexOf(u'/'), first.lastIndexOf(u'\\')) + 1);
        if (first.compare(game, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace zonarium
