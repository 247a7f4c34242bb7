// Reads arbitrary bytes as a Wine user.reg, then writes one value into it and reads it back.
// The input is the file, optionally followed by a NUL and "<type byte><key>\x01<name>\x01<data>"
// saying what to write; the file is everything before the first NUL.
#include "game/WineUserReg.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// A broken rule ends the process at once, so the fuzzer reports the input that broke it.
void Require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

// For these types the last check expects string data to come back with a closing NUL.
bool isStringType(qint32 type)
{
    return type == zonarium::REG_SZ || type == zonarium::REG_EXPAND_SZ ||
           type == zonarium::REG_MULTI_SZ;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray file = split < 0 ? input : input.first(split);

    QString key = u"Software\\Virgin\\SubSpace\\Dialog"_s;
    QString name = u"PlayerName"_s;
    qint32 type = REG_SZ;
    QByteArray value = "Fuzz";
    if (split >= 0 && split + 1 < input.size()) {
        // After the NUL, the bytes 0x0B, "K", 0x01, "N", 0x01, "D" give type index 11 % 8 = 3,
        // REG_DWORD, with key K, name N and data D. The slice stays in range even when the type
        // byte is the last one, and value() gives an empty array for a piece that is absent.
        const QList<QByteArray> parts = input.sliced(split + 2).split('\x01');
        static constexpr qint32 Types[] = {
            REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ, 0, 11, 0x7FFFFFFF};
        const auto selector = static_cast<std::uint8_t>(input[split + 1]);
        type = Types[selector % 8];
        key = QString::fromLatin1(parts.value(0));
        name = QString::fromLatin1(parts.value(1));
        value = parts.value(2);
    }

    UserRegText text(file);
    // Parsing alone must not alter the file, however malformed it is.
    Require(text.bytes() == file);
    for (const char* valueName : {"PlayerName", "", "V"}) {
        qint32 foundType = 0;
        QByteArray found;
        const bool present = text.query(key, QString::fromLatin1(valueName), foundType, found);
        qint32 againType = 0;
        QByteArray again;
        Require(present == text.query(key, QString::fromLatin1(valueName), againType, again));
        Require(!present || (foundType == againType && found == again));
    }

    // A fixed time keeps runs repeatable and gives both set calls the same stamp.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1704067200);
    text.createKey(key, now);
    // The result is not checked, since the file may already hold exactly this value.
    text.set(key, name, type, value, now);
    const UserRegText reread(text.bytes());
    qint32 readType = 0;
    QByteArray read;
    Require(reread.query(key, name, readType, read));
    Require(readType == type);
    // "Fuzz" goes in as 4 bytes and reads back as 5; empty data stays empty.
    if (isStringType(type) && !value.isEmpty() && !value.endsWith('\0')) {
        value += '\0';
    }
    Require(read == value);
    // Storing it again changes nothing.
    UserRegText same(text.bytes());
    Require(!same.set(key, name, type, value, now));
    return 0;
}
