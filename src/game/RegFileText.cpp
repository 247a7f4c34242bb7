// Wine's registry text format: reading and writing its escaped strings and hex data.
#include "game/RegFileText.h"

#include "core/Cp1252.h"
#include "game/Registry.h"

#include <QtEndian>

#include <cstring>

using namespace Qt::StringLiterals;

namespace zonarium::regfile {

bool isStringType(qint32 type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

qsizetype skipBlanks(QByteArrayView text, qsizetype pos)
{
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

// A line without its line break.
QByteArrayView lineContent(const QByteArray& line)
{
    QByteArrayView text(line);
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    if (text.endsWith('\r')) {
        text.chop(1);
    }
    return text;
}

QByteArrayView lineBreakOf(const QByteArray& line)
{
    const QByteArrayView text(line);
    return text.sliced(lineContent(line).size());
}

// Reads a string in Wine's escaped form from pos up to endChar; returns the position after
// endChar, or -1 when the line ends first. Bytes outside ASCII are read as UTF-8.
qsizetype parseEscaped(QByteArrayView text, qsizetype pos, char endChar, QString& out)
{
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == endChar) {
            return pos + 1;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            qsizetype end = pos;
            while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) {
                ++end;
            }
            out += QString::fromUtf8(text.sliced(pos, end - pos));
            pos = end;
            continue;
        }
        ++pos;
        if (c != '\\') {
            out += QLatin1Char(c);
            continue;
        }
        if (pos >= text.size()) {
            return -1;
        }
        // One letter for a control character, \x and up to 4 hex digits, or up to 3 octal
        // digits; any other character stands for itself.
        static constexpr char Letters[] = "abefnrtv";
        static constexpr char16_t Controls[] = {7, 8, 27, 12, 10, 13, 9, 11};
        const char e = text[pos];
        const char* letter = e != '\0' ? std::strchr(Letters, e) : nullptr;
        if (letter != nullptr) {
            out += QChar(Controls[letter - Letters]);
            ++pos;
        } else if (e == 'x' || (e >= '0' && e <= '7')) {
            const bool hex = e == 'x';
            pos += hex ? 1 : 0;
            unsigned code = 0;
            int digits = 0;
            while (digits < (hex ? 4 : 3) && pos < text.size() &&
                   (hex ? isHexDigit(static_cast<uchar>(text[pos]))
                        : text[pos] >= '0' && text[pos] <= '7')) {
                code = code * (hex ? 16 : 8) + hexValue(text[pos++]);
                ++digits;
            }
            out += digits > 0 ? QChar(static_cast<char16_t>(code)) : QChar(u'x');
        } else if (static_cast<unsigned char>(e) < 0x80) {
            out += QLatin1Char(e);
            ++pos;
        } // else the escaped character is read as UTF-8 next
    }
    return -1;
}

// Writes a string the way Wine does: ASCII only, control characters and the two
// characters of escapes escaped, anything above 127 as \x, a final NUL left out for data.
QByteArray dumpEscaped(QStringView text, char escape1, char escape2, bool dropFinalNul)
{
    static constexpr char ControlEscapes[] = ".......abtnvfr.............e....";
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool last = i + 1 == text.size();
        const char16_t next = last ? u'\0' : text[i + 1].unicode();
        if (c > 127) {
            // Padded to four digits when a hex digit follows, so that it cannot join in.
            const bool padded = next < 128 && isHexDigit(next);
            out += "\\x"_ba + QByteArray::number(c, 16).rightJustified(padded ? 4 : 0, '0');
        } else if (c < 32) {
            if (c == 0 && last && dropFinalNul) {
                continue;
            }
            out += '\\';
            if (ControlEscapes[c] != '.') {
                out += ControlEscapes[c];
            } else {
                const bool padded = next >= u'0' && next <= u'7';
                out += QByteArray::number(c, 8).rightJustified(padded ? 3 : 0, '0');
            }
        } else {
            if (c == u'\\' || c == escape1 || c == escape2) {
                out += '\\';
            }
            out += static_cast<char>(c);
        }
    }
    return out;
}

QByteArray toUtf16Le(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qToLittleEndian<quint16>(text[i].unicode(), bytes.data() + 2 * i);
    }
    return bytes;
}

// An odd last byte is dropped, as Wine's conversion drops it.
QString fromUtf16Le(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = QChar(qFromLittleEndian<quint16>(bytes.data() + 2 * i));
    }
    return text;
}

// The ANSI function's data as Wine keeps them: strings get their NUL and become UTF-16.
QByteArray toStored(qint32 type, QByteArray data)
{
    if (!isStringType(type)) {
        return data;
    }
    if (!data.isEmpty() && data.back() != '\0') {
        data.append('\0');
    }
    return toUtf16Le(decodeCp1252(data));
}

QByteArray fromStored(qint32 type, const QByteArray& data)
{
    return isStringType(type) ? encodeCp1252(fromUtf16Le(data)) : data;
}

QByteArray hexNumber(qint32 number)
{
    return QByteArray::number(static_cast<quint32>(number), 16);
}

// One value as Wine writes it, with the line break (and continuation lines of a long hex).
QByteArray formatValue(const QString& name, qint32 type, const QByteArray& data)
{
    QByteArray line =
        name.isEmpty() ? "@="_ba : '"' + dumpEscaped(name, '"', '"', false) + "\"="_ba;
    const qsizetype size = data.size();
    if (isStringType(type) && size >= 2 && size % 2 == 0 && data[size - 1] == '\0' &&
        data[size - 2] == '\0') {
        if (type != REG_SZ) {
            line += "str(" + hexNumber(type) + "):";
        }
        return line + '"' + dumpEscaped(fromUtf16Le(data), '"', '"', true) + "\"\n";
    }
    if (type == REG_DWORD && size == 4) {
        const quint32 number = qFromLittleEndian<quint32>(data.constData());
        return line + "dword:" + QByteArray::number(number, 16).rightJustified(8, '0') + '\n';
    }
    line += type == REG_BINARY ? "hex:"_ba : QByteArray("hex(" + hexNumber(type) + "):");
    qsizetype count = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        line += QByteArray::number(static_cast<uchar>(data[i]), 16).rightJustified(2, '0');
        count += 2;
        if (i + 1 < size) {
            line += ',';
            if (++count > 76) {
                line += "\\\n  ";
                count = 2;
            }
        }
    }
    return line + '\n';
}

// Keys are found by their backslash-separated parts; empty parts are ignored, as in Wine.
QString normalizePath(const QString& path)
{
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray keyHeader(const QString& path, const QDateTime& now)
{
    QByteArray name;
    const QStringList parts = path.split(u'\\');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        name += (i > 0 ? "\\\\"_ba : QByteArray()) + dumpEscaped(parts[i], '[', ']', false);
    }
    return '[' + name + "] " + QByteArray::number(now.toSecsSinceEpoch()) + '\n';
}

QByteArray timeStampLine(const QDateTime& now)
{
    const auto ticks = static_cast<quint64>(now.toMSecsSinceEpoch() * 10000 + TicksFrom1601To1970);
    return "#time=" + QByteArray::number(ticks >> 32, 16) +
           QByteArray::number(ticks & 0xFFFFFFFFu, 16).rightJustified(8, '0') + '\n';
}

void ensureLineBreak(QByteArray& line)
{
    if (!line.endsWith('\n')) {
        line += '\n';
    }
}

} // namespace zonarium::regfile
