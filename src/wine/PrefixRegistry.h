#pragma once

#include "game/Registry.h"
#include "wine/WineHelperClient.h"

#include <QString>

#include <memory>

namespace zonarium {

class WineUserReg;

// HKEY_CURRENT_USER of the game's prefix where it is current. While a Wine server runs for the
// prefix it keeps the registry in memory and writes user.reg over when it ends, so every call
// then goes through the helper and Win32; otherwise straight to user.reg, with no Wine at all.
// The choice is made at each call, since the game may start or end between two of them.
class PrefixRegistry final : public RegistryStore
{
public:
    // helper is the program's one helper, shared with the launch code.
    PrefixRegistry(QString prefix, std::shared_ptr<WineHelperClient> helper);
    ~PrefixRegistry() override;

    bool query(const QString& keyPath, const QString& valueName, qint32& type,
               QByteArray& data) override;
    bool set(const QString& keyPath, const QString& valueName, qint32 type,
             const QByteArray& data) override;
    bool createKey(const QString& keyPath) override;

private:
    bool serverRuns() const;

    QString m_prefix;
    std::shared_ptr<WineHelperClient> m_helper;
    std::unique_ptr<WineUserReg> m_userReg;
};

// The game's registry ($WINEPREFIX, else ~/.wine) with a helper of its own on the program's
// DISPLAY; the helper file is written to the cache folder when first needed.
std::unique_ptr<RegistryStore> openGameRegistry();

} // namespace zonarium
