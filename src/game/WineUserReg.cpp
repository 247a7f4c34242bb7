/*
 * Edits a Wine registry file as lines of text and keeps it in step with the disk. The text class
 * splits the bytes into lines and parses them into keys and values that hold line numbers, not
 * copies of the lines; an edit changes the lines, then rebuilds the whole object from its own
 * bytes so that those numbers are right again. The store class loads the file before each query or
 * edit, passes the call to the parsed text, and writes the result back only when the text reports
 * a change.
 */
#include "game/WineUserReg.h"

#include "game/RegFileText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {
using namespace regfile;

// Each line keeps its line break, and the last may have none. Joining the lines therefore gives
// back the input exactly, which bytes() and the reparse after an edit rely on.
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

// Rebuilds the keys from m_lines. The line numbers stored here hold only until lines are inserted
// or erased.
void UserRegText::parse()
{
    m_keys.clear();
    m_endsInContinuation = false;
    int current = -1;
    for (int line = 0; line < static_cast<int>(m_lines.size()); ++line) {
        const QByteArrayView text = lineContent(m_lines[static_cast<std::size_t>(line)]);
        const qsizetype pos = skipBlanks(text, 0);
        if (pos == text.size()) {
            continue;
        }
        if (text[pos] == '[') {
            // A malformed key line drops the values under it, as Wine does.
            current = -1;
            QString path;
            const qsizetype end = parseEscaped(text, pos + 1, ']', path);
            if (end >= 0) {
                // The key starts with no time line and ends right after its header, so a key
                // without values still has a place to insert one.
                m_keys.push_back({normalizePath(path), line, end, -1, line + 1, {}});
                current = static_cast<int>(m_keys.size()) - 1;
            }
            continue;
        }
        if (current < 0) {
            continue;
        }
        Key& key = m_keys[static_cast<std::size_t>(current)];
        if (text[pos] == '"' || text[pos] == '@') {
            // Moves line to the value's last line, so endLine below also covers the continuation
            // lines.
            parseValue(key, line);
        } else if (key.values.empty() && key.timeLine < 0 &&
                   text.sliced(pos).startsWith("#time=")) {
            key.timeLine = line;
        }
        // Blank lines never get here, so endLine stays before the gap that separates this key from
        // the next. Lines that could not be read as values do count.
        key.endLine = line + 1;
    }
}

// Reads the value starting on line; line ends on the value's last line. A malformed value
// is skipped.
void UserRegText::parseValue(Key& key, int& line)
{
    Value value;
    value.firstLine = line;
    QByteArrayView text = lineContent(m_lines[static_cast<std::size_t>(line)]);
    qsizetype pos = skipBlanks(text, 0);
    if (text[pos] == '@') {
        // The default value is written as @ and keeps an empty name.
        ++pos;
    } else if ((pos = parseEscaped(text, pos + 1, '"', value.name)) < 0) {
        return;
    }
    pos = skipBlanks(text, pos);
    if (pos >= text.size() || text[pos] != '=') {
        return;
    }
    pos = skipBlanks(text, pos + 1);
    const QByteArrayView data = text.sliced(pos);

    static constexpr std::pair<const char*, qint32> StringForms[] = {{"\"", REG_SZ},
                                                                     {"str:\"", REG_SZ},
                                                                     {"str(2):\"", REG_EXPAND_SZ},
                                                                     {"str(7):\"", REG_MULTI_SZ}};
    for (const auto& [form, type] : StringForms) {
        if (data.startsWith(form)) {
            QString string;
            if (parseEscaped(text, pos + static_cast<qsizetype>(qstrlen(form)), '"', string) < 0) {
                return;
            }
            value.type = type;
            // The quoted form leaves out the closing NUL, so it is put back: "abc" becomes four
            // UTF-16 units, 8 bytes. This lets set() compare it with data that carry their NUL.
            string += QChar(u'\0');
            value.data = toUtf16Le(string);
            key.values.push_back(std::move(value));
            return;
        }
    }

    // Reads 1 to 8 hex digits at pos into number.
    auto readHex = [&](quint32& number) {
        int digits = 0;
        number = 0;
        while (pos < text.size() && isHexDigit(static_cast<uchar>(text[pos])) && digits < 8) {
            number = number * 16 + hexValue(text[pos++]);
            ++digits;
        }
        // A ninth hex digit makes the number malformed instead of being left for the code that
        // follows.
        return digits > 0 && !(pos < text.size() && isHexDigit(static_cast<uchar>(text[pos])));
    };
    quint32 number = 0;
    if (data.startsWith("dword:")) {
        pos += 6;
        if (!readHex(number)) {
            return;
        }
        value.type = REG_DWORD;
        value.data = QByteArray(4, '\0');
        // The bytes are stored lowest first: dword:0000000a becomes 0A 00 00 00.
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
        // The number in brackets is the type itself, in hex, so hex(7): gives type 7, and types
        // without a name in RegistryType are kept too.
        value.type = static_cast<qint32>(number);
    } else {
        return;
    }
    // Comma-separated bytes; a backslash at the end of a line continues on the next one.
    for (;;) {
        while (pos < text.size() && isHexDigit(static_cast<uchar>(text[pos]))) {
            unsigned byte = 0;
            while (pos < text.size() && isHexDigit(static_cast<uchar>(text[pos]))) {
                byte = byte * 16 + hexValue(text[pos++]);
                // Checked after each digit, so "1ff" is refused at its third digit and the number
                // cannot overflow, while leading zeros do no harm.
                if (byte > 0xFF) {
                    return;
                }
            }
            value.data += static_cast<char>(byte);
            pos = skipBlanks(text, pos);
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
            }
            pos = skipBlanks(text, pos);
        }
        // The line ended without a backslash, so the value is complete. "hex:" with nothing after
        // it gives a value with no bytes.
        if (pos == text.size()) {
            break;
        }
        if (text[pos] != '\\') {
            return;
        }
        if (line + 1 >= static_cast<int>(m_lines.size())) {
            // The value is dropped, but set() must know of it: a line added right after the
            // backslash would be read as more of this value.
            m_endsInContinuation = true;
            return;
        }
        ++line;
        text = lineContent(m_lines[static_cast<std::size_t>(line)]);
        pos = skipBlanks(text, 0);
    }
    value.lineCount = line - value.firstLine + 1;
    key.values.push_back(std::move(value));
}

// Searches from the end, so a new value goes under the last of several repeated keys.
std::optional<int> UserRegText::findKey(const QString& path) const
{
    for (int i = static_cast<int>(m_keys.size()) - 1; i >= 0; --i) {
        if (sameName(m_keys[static_cast<std::size_t>(i)].path, path)) {
            return i;
        }
    }
    return std::nullopt;
}

// The pointers lead into m_keys and die at the next parse. The key returned is the one that holds
// the value, which need not be the one findKey() gives when a key is repeated.
UserRegText::Found UserRegText::findValue(const QString& path, const QString& valueName) const
{
    // Wine merges repeated keys and keeps the last of repeated values.
    Found found;
    for (std::size_t k = 0; k < m_keys.size(); ++k) {
        if (!sameName(m_keys[k].path, path)) {
            continue;
        }
        const std::vector<Value>& values = m_keys[k].values;
        for (std::size_t v = 0; v < values.size(); ++v) {
            if (sameName(values[v].name, valueName)) {
                found = {&m_keys[k], &values[v]};
            }
        }
    }
    return found;
}

// When the value is missing, type and data are left as they were.
bool UserRegText::query(const QString& keyPath, const QString& valueName, qint32& type,
                        QByteArray& data) const
{
    const Value* value = findValue(normalizePath(keyPath), valueName).value;
    if (value == nullptr) {
        return false;
    }
    type = value->type;
    data = fromStored(value->type, value->data);
    return true;
}

// Rewrites lines in place and adds none, so the line numbers the caller holds stay right. A key
// without a time line gets none for the same reason.
void UserRegText::stampKey(const Key& key, const QDateTime& now)
{
    QByteArray& header = m_lines[static_cast<std::size_t>(key.headerLine)];
    const QByteArray lineBreak = lineBreakOf(header).toByteArray();
    // Whatever followed the closing bracket is replaced: "[Key] 100" stamped at second 200 becomes
    // "[Key] 200" with the same line break.
    header =
        header.first(key.headerEnd) + ' ' + QByteArray::number(now.toSecsSinceEpoch()) + lineBreak;
    if (key.timeLine >= 0) {
        QByteArray& time = m_lines[static_cast<std::size_t>(key.timeLine)];
        const QByteArray timeBreak = lineBreakOf(time).toByteArray();
        time = timeStampLine(now);
        time.chop(1);
        time += timeBreak;
    }
}

void UserRegText::appendKey(const QString& path, const QByteArray& valueLine, const QDateTime& now)
{
    if (m_lines.empty()) {
        m_lines.emplace_back(NewFileHeader);
    }
    ensureLineBreak(m_lines.back());
    // Several lines go in as one element, so m_lines no longer holds one line per entry until the
    // caller rebuilds the object. The leading line break makes a blank line, which also ends a hex
    // value left open by a backslash.
    m_lines.push_back("\n"_ba + keyHeader(path, now) + timeStampLine(now) + valueLine);
}

bool UserRegText::set(const QString& keyPath, const QString& valueName, qint32 type,
                      const QByteArray& data, const QDateTime& now)
{
    const QString path = normalizePath(keyPath);
    // Converted first, because the parsed values hold the stored form and the comparison below
    // needs both sides alike.
    const QByteArray stored = toStored(type, data);
    const std::optional<int> keyIndex = findKey(path);
    if (!keyIndex) {
        appendKey(path, formatValue(valueName, type, stored), now);
        *this = UserRegText(bytes());
        return true;
    }
    const auto [existingKey, existing] = findValue(path, valueName);
    // Type and bytes must both match; the same bytes under another type still count as a change.
    if (existing != nullptr && existing->type == type && existing->data == stored) {
        return false;
    }
    // A changed value keeps the spelling of its name, as in Wine.
    QByteArray line = formatValue(existing != nullptr ? existing->name : valueName, type, stored);
    if (existing != nullptr) {
        // Stamps the key in which the value was found, which may be an earlier one of several with
        // the same path.
        stampKey(*existingKey, now);
        const auto first = m_lines.begin() + existing->firstLine;
        const auto end = first + existing->lineCount;
        // The new text takes the line break style of the value it replaces, so a file with CRLF
        // lines stays uniform there.
        if (lineBreakOf(*(end - 1)) == "\r\n") {
            line.replace("\n", "\r\n");
        }
        *first = line;
        // The first line already holds the whole new value, so the old continuation lines go. For
        // a value of 3 lines, 2 are erased.
        m_lines.erase(first + 1, end);
    } else {
        const Key& key = m_keys[static_cast<std::size_t>(*keyIndex)];
        stampKey(key, now);
        QByteArray& last = m_lines[static_cast<std::size_t>(key.endLine - 1)];
        ensureLineBreak(last);
        // A hex value whose last line asks for one more would take the new line as its own;
        // a blank line ends it.
        if (m_endsInContinuation && key.endLine == static_cast<int>(m_lines.size())) {
            line.prepend('\n');
        }
        // Inserted before any blank lines that follow the key, so the value stays next to the
        // key's other lines.
        m_lines.insert(m_lines.begin() + key.endLine, line);
    }
    *this = UserRegText(bytes());
    return true;
}

bool UserRegText::createKey(const QString& keyPath, const QDateTime& now)
{
    const QString path = normalizePath(keyPath);
    if (path.isEmpty()) {
        return false;
    }
    // A key also exists when only keys below it are written out.
    const QString below = path + u'\\';
    for (const Key& key : m_keys) {
        if (sameName(key.path, path) || key.path.startsWith(below, Qt::CaseInsensitive)) {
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

// Done is the one result after which m_text is sure to hold the file's content. The other two drop
// the kept parse, so old content is not served for a file that is gone or unreadable.
WineUserReg::Read WineUserReg::load()
{
    QFile file(m_filePath);
    // Tested apart from opening, because set() and createKey() start a new file when it is missing
    // but must stop when it exists and cannot be read.
    if (!file.exists()) {
        m_text.reset();
        return Read::Missing;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_text.reset();
        return Read::Failed;
    }
    QByteArray bytes = file.readAll();
    // A read that breaks off still returns the bytes it got; taking them for the whole file would
    // lose the rest at the next write.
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
        // The folder may not exist yet when the file is new.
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
        // m_text already carries the edit that did not reach the disk, so it is dropped and the
        // next load parses the file again.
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
    // The order matters: m_text may be empty unless load() returned Done.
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
        // Starts from an empty text, to which the first key added also brings the file header.
        m_text.emplace();
    }
    // An unchanged text counts as success and skips the write, so storing the same value twice
    // leaves the file untouched.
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
    // True also when the key was already there, in which case nothing is written.
    return !m_text->createKey(keyPath, now()) || write(m_text->bytes());
}

} // namespace zonarium
