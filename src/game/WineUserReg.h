#pragma once

#include "game/Registry.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zonarium {

// The text of a Wine user.reg: keys relative to HKEY_CURRENT_USER, each a "[path] seconds"
// line followed by "#time=" and value lines. The file's lines are kept byte for byte, so an
// edit changes only the lines of the value it touches and that key's time stamps.
//
// Data cross the interface as the ANSI registry functions pass them (Windows-1252 for the
// string types 1, 2 and 7); inside, strings are UTF-16 as Wine keeps them, and a value is
// written exactly as Wine itself would write it: "text" for a string ending in its one
// terminating NUL, hex(1): with the UTF-16 bytes for one without (such as the empty text).
class UserRegText final
{
public:
    explicit UserRegText(const QByteArray& bytes = {});

    QByteArray bytes() const;

    bool query(const QString& keyPath, const QString& valueName, qint32& type,
               QByteArray& data) const;
    // Both return true when the text changed; storing what is already there changes nothing,
    // not even the key's time stamp, as in Wine.
    bool set(const QString& keyPath, const QString& valueName, qint32 type, const QByteArray& data,
             const QDateTime& now);
    bool createKey(const QString& keyPath, const QDateTime& now);

private:
    struct Value
    {
        QString name;
        qint32 type = 0;
        QByteArray data; // as Wine keeps it: strings as UTF-16LE
        int firstLine = 0;
        int lineCount = 1;
    };
    struct Key
    {
        QString path;
        int headerLine = 0;
        qsizetype headerEnd = 0; // just past the closing bracket
        int timeLine = -1;
        int endLine = 0; // one past the key's last line that is not blank
        std::vector<Value> values;
    };

    void parse();
    void parseValue(Key& key, int& line);
    void stampKey(const Key& key, const QDateTime& now);
    // Index of the last key with this path, if any.
    std::optional<int> findKey(const QString& path) const;
    struct Found
    {
        const Key* key = nullptr;
        const Value* value = nullptr;
    };
    // The last definition of the value, which is the one Wine keeps.
    Found findValue(const QString& path, const QString& valueName) const;
    void appendKey(const QString& path, const QByteArray& valueLine, const QDateTime& now);

    std::vector<QByteArray> m_lines; // each with its line break, if it has one
    std::vector<Key> m_keys;
    bool m_endsInContinuation = false; // the last line ends in a hex value's backslash
};

// A RegistryStore over <prefix>/user.reg. The file is read on every call, because the game
// may change it between two of ours, and replaced atomically on every change.
//
// While a Wine server runs in the prefix it keeps the registry in memory and writes user.reg
// over when it exits, so a change made here meanwhile is lost; routing writes through Wine
// itself in that case is left to the launch code.
class WineUserReg final : public RegistryStore
{
public:
    using Now = std::function<QDateTime()>;

    // now gives the time stamp of a changed key; the system clock when empty.
    explicit WineUserReg(QString filePath, Now now = {});

    const QString& filePath() const { return m_filePath; }

    bool query(const QString& keyPath, const QString& valueName, qint32& type,
               QByteArray& data) override;
    bool set(const QString& keyPath, const QString& valueName, qint32 type,
             const QByteArray& data) override;
    bool createKey(const QString& keyPath) override;

private:
    enum class Read
    {
        Missing,
        Failed,
        Done
    };
    // The file as parsed text. The file is read at every call, since the game and Wine write
    // it too, but parsed again only when its bytes changed: reads in a row parse it once.
    Read load();
    bool write(const QByteArray& bytes);
    QDateTime now() const;

    QString m_filePath;
    Now m_now;
    std::optional<UserRegText> m_text;
    QByteArray m_textBytes; // what m_text was parsed from, or last wrote
};

} // namespace zonarium
