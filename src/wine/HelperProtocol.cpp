/*
 * Turns reply lines of the helper into values and texts into words, and rejects what does not fit
 * the protocol exactly. A line is first split and checked by `parseHelperReply`; the caller then
 * decodes single words as numbers or hex texts, according to the request it made. The strict
 * checks come before Qt's conversions, which are more lenient.
 */
#include "wine/HelperProtocol.h"

namespace zonarium {
namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The words the helper writes after "OK": hex digits or the "-" of an empty text.
bool isReplyWord(QByteArrayView word)
{
    if (word == "-") {
        return true;
    }
    if (word.isEmpty()) {
        return false;
    }
    for (const char c : word) {
        if (!isHexDigit(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<HelperReply> parseHelperReply(QByteArrayView line)
{
    if (line.startsWith("ERR ")) {
        const QByteArrayView number = line.sliced(4);
        // A plain decimal of a failure: no sign, no leading zero, and never 0 itself.
        if (number.isEmpty() || number.size() > 10 || number.front() == '0') {
            return std::nullopt;
        }
        const std::optional<quint64> code = helperNumber(number, 10);
        // Ten digits can reach 9999999999, which would not fit the signed 32-bit error field.
        if (!code || *code > 0x7FFFFFFF) {
            return std::nullopt;
        }
        return HelperReply{static_cast<qint32>(*code), {}};
    }
    if (line == "OK") {
        return HelperReply{};
    }
    if (!line.startsWith("OK ")) {
        return std::nullopt;
    }
    HelperReply reply;
    // Two spaces in a row, or nothing after `OK `, produce an empty word, which is refused.
    for (const QByteArray& word : line.sliced(3).toByteArray().split(' ')) {
        if (!isReplyWord(word)) {
            return std::nullopt;
        }
        reply.words.append(word);
    }
    return reply;
}

QByteArray helperHex(QByteArrayView bytes)
{
    return bytes.isEmpty() ? QByteArray("-") : bytes.toByteArray().toHex();
}

std::optional<QByteArray> helperUnhex(QByteArrayView word)
{
    if (word == "-") {
        return QByteArray();
    }
    if (word.isEmpty() || word.size() % 2 != 0) {
        return std::nullopt;
    }
    // `fromHex` skips characters that are not hex digits, so they must be caught before it.
    for (const char c : word) {
        if (!isHexDigit(c)) {
            return std::nullopt;
        }
    }
    return QByteArray::fromHex(word.toByteArray());
}

std::optional<quint64> helperNumber(QByteArrayView word, int base)
{
    // The largest 64-bit value, 18446744073709551615, has 20 digits.
    if (word.isEmpty() || word.size() > 20) {
        return std::nullopt;
    }
    for (const char c : word) {
        // Checking each character keeps out signs, spaces and a `0x` prefix, which the conversion
        // below could accept.
        if (!isHexDigit(c) || (base == 10 && !(c >= '0' && c <= '9'))) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const quint64 number = word.toULongLong(&ok, base);
    if (!ok) {
        return std::nullopt;
    }
    return number;
}

} // namespace zonarium
