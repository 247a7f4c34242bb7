#include "game/Registry.h"

#include "core/Cp1252.h"
#include "game/WineUserReg.h"

#include <QDir>
#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

// The buffer the value's text is read into; a longer value is cut here.
constexpr qsizetype TextBufferSize = 32766;

// A key path or value name as the ANSI functions receive it: Windows-1252, ending at a NUL.
QString ansiName(const QString& name)
{
    QByteArray bytes = encodeCp1252(name);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    return decodeCp1252(bytes);
}

QString textOf(const RegistryValue& value)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<qint32>(&value)) {
        return QString::number(*number);
    }
    return QString();
}

// A text that is no whole number cannot become a DWORD; the caller gets a failure.
bool integerOf(const RegistryValue& value, qint32& number)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        bool ok = false;
        number = text->trimmed().toInt(&ok);
        return ok;
    }
    const auto* stored = std::get_if<qint32>(&value);
    number = stored != nullptr ? *stored : 0;
    return true;
}

} // namespace

qint32 setRegistryValue(RegistryStore& store, quint32 root, const QString& keyPath,
                        const QString& valueName, const RegistryValue& value, qint32 valueType)
{
    if (root != HKEY_CURRENT_USER_ROOT) {
        return ERROR_INVALID_HANDLE;
    }
    const QString key = ansiName(keyPath);
    const QString name = ansiName(valueName);
    switch (valueType) {
    case REG_SZ:
    case REG_BINARY:
        // The NUL that follows the text in the caller's buffer is not counted.
        return store.set(key, name, valueType, encodeCp1252(textOf(value))) ? ERROR_SUCCESS
                                                                            : ERROR_ACCESS_DENIED;
    case REG_DWORD: {
        qint32 number = 0;
        if (!integerOf(value, number)) {
            return ERROR_INVALID_PARAMETER;
        }
        QByteArray bytes(4, '\0');
        qToLittleEndian(number, bytes.data());
        return store.set(key, name, REG_DWORD, bytes) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }
    default:
        return store.createKey(key) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }
}

qint32 getRegistryValue(RegistryStore& store, quint32 root, const QString& keyPath,
                        const QString& valueName, qint32& valueType, RegistryValue& value)
{
    if (root != HKEY_CURRENT_USER_ROOT) {
        value = std::monostate();
        return ERROR_INVALID_HANDLE;
    }
    qint32 type = 0;
    QByteArray data;
    if (!store.query(ansiName(keyPath), ansiName(valueName), type, data)) {
        value = std::monostate();
        return ERROR_FILE_NOT_FOUND;
    }
    valueType = type;
    switch (type) {
    case REG_SZ:
    case REG_BINARY:
        value = decodeCp1252(QByteArrayView(data).first(std::min(data.size(), TextBufferSize)));
        return ERROR_SUCCESS;
    case REG_DWORD: {
        if (data.size() > 4) {
            value = std::monostate();
            return ERROR_MORE_DATA;
        }
        // A shorter value fills the low bytes of an integer that starts as 0.
        QByteArray bytes = data + QByteArray(4 - data.size(), '\0');
        value = qFromLittleEndian<qint32>(bytes.constData());
        return ERROR_SUCCESS;
    }
    default:
        return ERROR_SUCCESS;
    }
}

GameLogin readGameLogin(RegistryStore& store)
{
    const auto text = [&store](const QString& key, const QString& name) {
        qint32 type = REG_SZ;
        RegistryValue value;
        getRegistryValue(store, HKEY_CURRENT_USER_ROOT, key, name, type, value);
        const QString* held = std::get_if<QString>(&value);
        return held ? *held : QString();
    };
    const QString dialog = u"Software\\Virgin\\SubSpace\\Dialog"_s;
    return {text(dialog, u"PlayerName"_s), text(dialog, u"PlayerPassword"_s),
            text(u"Software\\Virgin\\SubSpace\\Messages"_s, u"ChatName"_s)};
}

QString winePrefixFolder()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (!prefix.isEmpty()) {
        return prefix;
    }
    return QDir::homePath() + u"/.wine"_s;
}

std::unique_ptr<RegistryStore> openWinePrefixRegistry()
{
    return std::make_unique<WineUserReg>(winePrefixFolder() + u"/user.reg"_s);
}

} // namespace zonarium
