/*
 * Routes each registry call either to the prefix's `user.reg` file or to the Wine helper,
 * depending on whether a server is found running at that moment. On the helper path, key and value
 * names are encoded as Windows-1252 bytes and error numbers are reduced to success or failure.
 * Both routes must concern the same prefix, or reads and writes would reach different registries.
 */
#include "wine/PrefixRegistry.h"

#include "core/Cp1252.h"
#include "game/WineUserReg.h"
#include "wine/WineServer.h"

using namespace Qt::StringLiterals;

namespace zonarium {

PrefixRegistry::PrefixRegistry(QString prefix, std::shared_ptr<WineHelperClient> helper)
    : m_prefix(std::move(prefix)), m_helper(std::move(helper)),
      m_userReg(std::make_unique<WineUserReg>(m_prefix + u"/user.reg"_s))
{
}

PrefixRegistry::~PrefixRegistry() = default;

bool PrefixRegistry::serverRuns() const
{
    // A helper of ours that runs is itself a client that keeps the server up.
    return m_helper->processId() != 0 || wineServerRunning(m_prefix);
}

bool PrefixRegistry::query(const QString& keyPath, const QString& valueName, qint32& type,
                           QByteArray& data)
{
    if (!serverRuns()) {
        return m_userReg->query(keyPath, valueName, type, data);
    }
    qint32 foundType = 0;
    QByteArray found;
    // The answer goes into locals first, so a failed query on this path leaves the caller's `type`
    // and `data` untouched.
    if (m_helper->queryValue(encodeCp1252(keyPath), encodeCp1252(valueName), foundType, found) !=
        0) {
        return false;
    }
    type = foundType;
    data = found;
    return true;
}

bool PrefixRegistry::set(const QString& keyPath, const QString& valueName, qint32 type,
                         const QByteArray& data)
{
    if (!serverRuns()) {
        return m_userReg->set(keyPath, valueName, type, data);
    }
    QByteArray stored = data;
    // As the store promises on both paths: a string gets its terminating NUL.
    const bool isString = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    // The string `abc` is sent as four bytes and an empty string as one NUL; data that already
    // ends in NUL is not extended.
    if (isString && !stored.endsWith('\0')) {
        stored += '\0';
    }
    return m_helper->setValue(encodeCp1252(keyPath), encodeCp1252(valueName), type, stored) == 0;
}

bool PrefixRegistry::createKey(const QString& keyPath)
{
    if (!serverRuns()) {
        return m_userReg->createKey(keyPath);
    }
    return m_helper->createKey(encodeCp1252(keyPath)) == 0;
}

std::unique_ptr<RegistryStore> openGameRegistry()
{
    WineHelperSettings settings;
    settings.prefix = winePrefixFolder();
    settings.display = qEnvironmentVariable("DISPLAY");
    // The store and its helper get the same prefix from `settings`, which keeps both routes on one
    // registry.
    return std::make_unique<PrefixRegistry>(settings.prefix,
                                            std::make_shared<WineHelperClient>(settings));
}

} // namespace zonarium
