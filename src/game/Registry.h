#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <variant>

namespace zonarium {

// The one root key the program uses; any other root fails with ERROR_INVALID_HANDLE.
inline constexpr quint32 HKEY_CURRENT_USER_ROOT = 0x80000001;

enum RegistryType : qint32
{
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

// Windows' status numbers, so that the callers' view of a failure is the same on both systems.
enum RegistryStatus : qint32
{
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_MORE_DATA = 234,
};

// Empty, a text (types 1 and 3) or a 32-bit integer (type 4).
using RegistryValue = std::variant<std::monostate, QString, qint32>;

// One value under one key of HKEY_CURRENT_USER, seen as the ANSI registry functions see it:
// the data of string types are Windows-1252 bytes. Key paths are separated by backslashes.
class RegistryStore
{
public:
    virtual ~RegistryStore() = default;
    // The stored type and bytes; false when the key or the value is missing.
    virtual bool query(const QString& keyPath, const QString& valueName, qint32& type,
                       QByteArray& data) = 0;
    // Stores exactly the bytes given, except that string-type data whose last byte is not a
    // NUL get one added, as Windows does for a caller that forgot to count it. Creates
    // missing keys. False when the store could not be written.
    virtual bool set(const QString& keyPath, const QString& valueName, qint32 type,
                     const QByteArray& data) = 0;
    // Makes sure the key and every key above it exist; false when that failed.
    virtual bool createKey(const QString& keyPath) = 0;
};

// Writes one value: types 1 and 3 as the value's Windows-1252 text (without its NUL), type 4
// as a 32-bit integer; any other type writes nothing but still creates the key.
// Returns 0 or a Windows error number.
qint32 setRegistryValue(RegistryStore& store, quint32 root, const QString& keyPath,
                        const QString& valueName, const RegistryValue& value, qint32 valueType);

// Reads one value. A missing key or value makes value empty; types 1 and 3 give every stored
// byte as text (at most 32,766), type 4 an integer; any other type leaves value as it was.
// valueType receives the stored type when the value exists.
qint32 getRegistryValue(RegistryStore& store, quint32 root, const QString& keyPath,
                        const QString& valueName, qint32& valueType, RegistryValue& value);

// The login the game keeps in HKEY_CURRENT_USER, each text empty when it has none.
struct GameLogin
{
    QString playerName;
    QString playerPassword;
    QString chatName;
};
GameLogin readGameLogin(RegistryStore& store);

// The folder of the Wine prefix the game runs in: $WINEPREFIX, else ~/.wine.
QString winePrefixFolder();

// The HKEY_CURRENT_USER of that prefix: its user.reg.
std::unique_ptr<RegistryStore> openWinePrefixRegistry();

} // namespace zonarium
