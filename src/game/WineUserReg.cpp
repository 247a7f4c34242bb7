#include "game/WineUserReg.h"

#include "core/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

// 100-nanosecond ticks between 1601 (Windows' epoch, used by "#time=") and 1970.
constexpr qint64 TicksFrom1601To1970 = 116444736000000000LL;

// A new file gets the header Wine writes, without an "#arch=" line: Wine ignores a user.reg
// whose architecture differs from the prefix's, and the prefix may not exist yet.
constexpr char NewFileHeader[] = "WINE REGISTRY Version 2\n"
                                 ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n";

bool IsStringType(qint32 type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

bool IsHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

qsizetype SkipBlanks(QByteArrayView text, qsizetype pos)
{
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

// A line without its line break.
QByteArrayView Content(const QByteArray& line)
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

QByteArrayView LineBreak(const QByteArray& line)
{
    const QByteArrayView text(line);
    return text.sliced(Content(line).size());
}

// Reads a string in Wine's escaped form from pos up to endChar; returns the position after
// endChar, or -1 when the line ends first. Bytes outside ASCII are read as UTF-8.
qsizetype ParseEscaped(QByteArrayView text, qsizetype pos, char endChar, QString& out)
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
                   (hex ? IsHexDigit(static_cast<uchar>(text[pos]))
                        : text[pos] >= '0' && text[pos] <= '7')) {
                code = code * (hex ? 16 : 8) + HexValue(text[pos++]);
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
QByteArray DumpEscaped(QStringView text, char escape1, char escape2, bool dropFinalNul)
{
    static constexpr char ControlEscapes[] = ".......abtnvfr.............e....";
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool last = i + 1 == text.size();
        const char16_t next = last ? u'\0' : text[i + 1].unicode();
        if (c > 127) {
            // Padded to four digits when a hex digit follows, so that it cannot join in.
            const bool padded = next < 128 && IsHexDigit(next);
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

QByteArray ToUtf16Le(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qToLittleEndian<quint16>(text[i].unicode(), bytes.data() + 2 * i);
    }
    return bytes;
}

// An odd last byte is dropped, as Wine's conversion drops it.
QString FromUtf16Le(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = QChar(qFromLittleEndian<quint16>(bytes.data() + 2 * i));
    }
    return text;
}

// The ANSI function's data as Wine keeps them: strings get their NUL and become UTF-16.
QByteArray ToStored(qint32 type, QByteArray data)
{
    if (!IsStringType(type)) {
        return data;
    }
    if (!data.isEmpty() && data.back() != '\0') {
        data.append('\0');
    }
    return ToUtf16Le(DecodeCp1252(data));
}

QByteArray FromStored(qint32 type, const QByteArray& data)
{
    return IsStringType(type) ? EncodeCp1252(FromUtf16Le(data)) : data;
}

QByteArray HexNumber(qint32 number)
{
    return QByteArray::number(static_cast<quint32>(number), 16);
}

// One value as Wine writes it, with the line break (and continuation lines of a long hex).
QByteArray FormatValue(const QString& name, qint32 type, const QByteArray& data)
{
    QByteArray line =
        name.isEmpty() ? "@="_ba : '"' + DumpEscaped(name, '"', '"', false) + "\"="_ba;
    const qsizetype size = data.size();
    if (IsStringType(type) && size >= 2 && size % 2 == 0 && data[size - 1] == '\0' &&
        data[size - 2] == '\0') {
        if (type != REG_SZ) {
            line += "str(" + HexNumber(type) + "):";
        }
        return line + '"' + DumpEscaped(FromUtf16Le(data), '"', '"', true) + "\"\n";
    }
    if (type == REG_DWORD && size == 4) {
        const quint32 number = qFromLittleEndian<quint32>(data.constData());
        return line + "dword:" + QByteArray::number(number, 16).rightJustified(8, '0') + '\n';
    }
    line += type == REG_BINARY ? "hex:"_ba : QByteArray("hex(" + HexNumber(type) + "):");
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
QString NormalizePath(const QString& path)
{
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray KeyHeader(const QString& path, const QDateTime& now)
{
    QByteArray name;
    const QStringList parts = path.split(u'\\');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        name += (i > 0 ? "\\\\"_ba : QByteArray()) + DumpEscaped(parts[i], '[', ']', false);
    }
    return '[' + name + "] " + QByteArray::number(now.toSecsSinceEpoch()) + '\n';
}

QByteArray TimeLine(const QDateTime& now)
{
    const auto ticks = static_cast<quint64>(now.toMSecsSinceEpoch() * 10000 + TicksFrom1601To1970);
    return "#time=" + QByteArray::number(ticks >> 32, 16) +
           QByteArray::number(ticks & 0xFFFFFFFFu, 16).rightJustified(8, '0') + '\n';
}

void EnsureLineBreak(QByteArray& line)
{
    if (!line.endsWith('\n')) {
        line += '\n';
    }
}

} // namespace

UserRegText::UserRegText(const QByteArray& bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        m_lines.push_back(bytes.sliced(start, next - start));
        start = next;
    }
    parse();
}

QByteArray UserRegText::bytes() const
{
    QByteArray all;
    for (const QByteArray& line : m_lines) {
        all += line;
    }
    return all;
}

void UserRegText::parse()
{
    m_keys.clear();
    m_endsInContinuation = false;
    int current = -1;
    for (int line = 0; line < static_cast<int>(m_lines.size()); ++line) {
        const QByteArrayView text = Content(m_lines[static_cast<std::size_t>(line)]);
        const qsizetype pos = SkipBlanks(text, 0);
        if (pos == text.size()) {
            continue;
        }
        if (text[pos] == '[') {
            // A malformed key line drops the values under it, as Wine does.
            current = -1;
            QString path;
            const qsizetype end = ParseEscaped(text, pos + 1, ']', path);
            if (end >= 0) {
                m_keys.push_back({NormalizePath(path), line, end, -1, line + 1, {}});
                current = static_cast<int>(m_keys.size()) - 1;
            }
            continue;
        }
        if (current < 0) {
            continue;
        }
        Key& key = m_keys[static_cast<std::size_t>(current)];
        if (text[pos] == '"' || text[pos] == '@') {
            parseValue(key, line);
        } else if (key.values.empty() && key.timeLine < 0 &&
                   text.sliced(pos).startsWith("#time=")) {
            key.timeLine = line;
        }
        key.endLine = line + 1;
    }
}

// Reads the value starting on line; line ends on the value's last line. A malformed value
// is skipped.
void UserRegText::parseValue(Key& key, int& line)
{
    Value value;
    value.firstLine = line;
    QByteArrayView text = Content(m_lines[static_cast<std::size_t>(line)]);
    qsizetype pos = SkipBlanks(text, 0);
    if (text[pos] == '@') {
        ++pos;
    } else if ((pos = ParseEscaped(text, pos + 1, '"', value.name)) < 0) {
        return;
    }
    pos = SkipBlanks(text, pos);
    if (pos >= text.size() || text[pos] != '=') {
        return;
    }
    pos = SkipBlanks(text, pos + 1);
    const QByteArrayView data = text.sliced(pos);

    static constexpr std::pair<const char*, qint32> StringForms[] = {{"\"", REG_SZ},
                                                                     {"str:\"", REG_SZ},
                                                                     {"str(2):\"", REG_EXPAND_SZ},
                                                                     {"str(7):\"", REG_MULTI_SZ}};
    for (const auto& [form, type] : StringForms) {
        if (data.startsWith(form)) {
            QString string;
            if (ParseEscaped(text, pos + static_cast<qsizetype>(qstrlen(form)), '"', string) < 0) {
                return;
            }
            value.type = type;
            string += QChar(u'\0');
            value.data = ToUtf16Le(string);
            key.values.push_back(std::move(value));
            return;
        }
    }

    // Reads 1 to 8 hex digits at pos into number.
    auto readHex = [&](quint32& number) {
        int digits = 0;
        number = 0;
        while (pos < text.size() && IsHexDigit(static_cast<uchar>(text[pos])) && digits < 8) {
            number = number * 16 + HexValue(text[pos++]);
            ++digits;
        }
        return digits > 0 && !(pos < text.size() && IsHexDigit(static_cast<uchar>(text[pos])));
    };
    quint32 number = 0;
    if (data.startsWith("dword:")) {
        pos += 6;
        if (!readHex(number)) {
            return;
        }
        value.type = REG_DWORD;
        value.data = QByteArray(4, '\0');
        qToLittleEndian(number, value.data.data());
        key.values.push_back(std::move(value));
        return;
    }
    if (data.startsWith("hex:")) {
        pos += 4;
        value.type = REG_BINARY;
    } else if (data.startsWith("hex(")) {
        pos += 4;
        if (!readHex(number) || !text.sliced(pos).startsWith("):")) {
            return;
        }
        pos += 2;
        value.type = static_cast<qint32>(number);
    } else {
        return;
    }
    // Comma-separated bytes; a backslash at the end of a line continues on the next one.
    for (;;) {
        while (pos < text.size() && IsHexDigit(static_cast<uchar>(text[pos]))) {
            unsigned byte = 0;
            while (pos < text.size() && IsHexDigit(static_cast<uchar>(text[pos]))) {
                byte = byte * 16 + HexValue(text[pos++]);
                if (byte > 0xFF) {
                    return;
                }
            }
            value.data += static_cast<char>(byte);
            pos = SkipBlanks(text, pos);
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
            }
            pos = SkipBlanks(text, pos);
        }
        if (pos == text.size()) {
            break;
        }
        if (text[pos] != '\\') {
            return;
        }
        if (line + 1 >= static_cast<int>(m_lines.size())) {
            m_endsInContinuation = true;
            return;
        }
        ++line;
        text = Content(m_lines[static_cast<std::size_t>(line)]);
        pos = SkipBlanks(text, 0);
    }
    value.lineCount = line - value.firstLine + 1;
    key.values.push_back(std::move(value));
}

int UserRegText::findKey(const QString& path) const
{
    for (int i = static_cast<int>(m_keys.size()) - 1; i >= 0; --i) {
        if (SameName(m_keys[static_cast<std::size_t>(i)].path, path)) {
            return i;
        }
    }
    return -1;
}

UserRegText::Found UserRegText::findValue(const QString& path, const QString& valueName) const
{
    // Wine merges repeated keys and keeps the last of repeated values.
    Found found;
    for (std::size_t k = 0; k < m_keys.size(); ++k) {
        if (!SameName(m_keys[k].path, path)) {
            continue;
        }
        const std::vector<Value>& values = m_keys[k].values;
        for (std::size_t v = 0; v < values.size(); ++v) {
            if (SameName(values[v].name, valueName)) {
                found = {&m_keys[k], &values[v]};
            }
        }
    }
    return found;
}

bool UserRegText::query(const QString& keyPath, const QString& valueName, qint32& type,
                        QByteArray& data) const
{
    const Value* value = findValue(NormalizePath(keyPath), valueName).value;
    if (value == nullptr) {
        return false;
    }
    type = value->type;
    data = FromStored(value->type, value->data);
    return true;
}

void UserRegText::stampKey(const Key& key, const QDateTime& now)
{
    QByteArray& header = m_lines[static_cast<std::size_t>(key.headerLine)];
    const QByteArray lineBreak = LineBreak(header).toByteArray();
    header =
        header.first(key.headerEnd) + ' ' + QByteArray::number(now.toSecsSinceEpoch()) + lineBreak;
    if (key.timeLine >= 0) {
        QByteArray& time = m_lines[static_cast<std::size_t>(key.timeLine)];
        const QByteArray timeBreak = LineBreak(time).toByteArray();
        time = TimeLine(now);
        time.chop(1);
        time += timeBreak;
    }
}

void UserRegText::appendKey(const QString& path, const QByteArray& valueLine, const QDateTime& now)
{
    if (m_lines.empty()) {
        m_lines.emplace_back(NewFileHeader);
    }
    EnsureLineBreak(m_lines.back());
    m_lines.push_back("\n"_ba + KeyHeader(path, now) + TimeLine(now) + valueLine);
}

bool UserRegText::set(const QString& keyPath, const QString& valueName, qint32 type,
                      const QByteArray& data, const QDateTime& now)
{
    const QString path = NormalizePath(keyPath);
    const QByteArray stored = ToStored(type, data);
    const int keyIndex = findKey(path);
    if (keyIndex < 0) {
        appendKey(path, FormatValue(valueName, type, stored), now);
        *this = UserRegText(bytes());
        return true;
    }
    const auto [existingKey, existing] = findValue(path, valueName);
    if (existing != nullptr && existing->type == type && existing->data == stored) {
        return false;
    }
    // A changed value keeps the spelling of its name, as in Wine.
    QByteArray line = FormatValue(existing != nullptr ? existing->name : valueName, type, stored);
    if (existing != nullptr) {
        stampKey(*existingKey, now);
        const auto first = m_lines.begin() + existing->firstLine;
        const auto end = first + existing->lineCount;
        if (LineBreak(*(end - 1)) == "\r\n") {
            line.replace("\n", "\r\n");
        }
        *first = line;
        m_lines.erase(first + 1, end);
    } else {
        const Key& key = m_keys[static_cast<std::size_t>(keyIndex)];
        stampKey(key, now);
        QByteArray& last = m_lines[static_cast<std::size_t>(key.endLine - 1)];
        EnsureLineBreak(last);
        // A hex value whose last line asks for one more would take the new line as its own;
        // a blank line ends it.
        if (m_endsInContinuation && key.endLine == static_cast<int>(m_lines.size())) {
            line.prepend('\n');
        }
        m_lines.insert(m_lines.begin() + key.endLine, line);
    }
    *this = UserRegText(bytes());
    return true;
}

bool UserRegText::createKey(const QString& keyPath, const QDateTime& now)
{
    const QString path = NormalizePath(keyPath);
    if (path.isEmpty()) {
        return false;
    }
    // A key also exists when only keys below it are written out.
    const QString below = path + u'\\';
    for (const Key& key : m_keys) {
        if (SameName(key.path, path) || key.path.startsWith(below, Qt::CaseInsensitive)) {
            return false;
        }
    }
    appendKey(path, QByteArray(), now);
    *this = UserRegText(bytes());
    return true;
}

WineUserReg::WineUserReg(QString filePath, Now now)
    : m_filePath(std::move(filePath)), m_now(std::move(now))
{
}

WineUserReg::Read WineUserReg::load()
{
    QFile file(m_filePath);
    if (!file.exists()) {
        m_text.reset();
        return Read::Missing;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_text.reset();
        return Read::Failed;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_text.reset();
        return Read::Failed;
    }
    if (!m_text || bytes != m_textBytes) {
        m_text.emplace(bytes);
        m_textBytes = std::move(bytes);
    }
    return Read::Done;
}

// Written beside the old file and renamed over it, so the game never sees half a file;
// QSaveFile keeps the old file's permissions.
bool WineUserReg::write(const QByteArray& bytes)
{
    const auto written = [&] {
        if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath())) {
            return false;
        }
        QSaveFile file(m_filePath);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }();
    // The kept parse matches the file only if the write went through.
    if (written) {
        m_textBytes = bytes;
    } else {
        m_text.reset();
    }
    return written;
}

QDateTime WineUserReg::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTimeUtc();
}

bool WineUserReg::query(const QString& keyPath, const QString& valueName, qint32& type,
                        QByteArray& data)
{
    return load() == Read::Done && m_text->query(keyPath, valueName, type, data);
}

bool WineUserReg::set(const QString& keyPath, const QString& valueName, qint32 type,
                      const QByteArray& data)
{
    const Read read = load();
    if (read == Read::Failed) {
        return false; // never replace a file that could not be read
    }
    if (read == Read::Missing) {
        m_text.emplace();
    }
    return !m_text->set(keyPath, valueName, type, data, now()) || write(m_text->bytes());
}

bool WineUserReg::createKey(const QString& keyPath)
{
    const Read read = load();
    if (read == Read::Failed) {
        return false;
    }
    if (read == Read::Missing) {
        m_text.emplace();
    }
    return !m_text->createKey(keyPath, now()) || write(m_text->bytes());
}

} // namespace zonarium
