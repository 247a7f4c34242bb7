#include "settings/ProfileStore.h"

#include "core/Cp1252.h"
#include "settings/SettingsFile.h"

#include <QFile>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

using profile::cutAtNul;
using profile::FoldedName;
using profile::isBlank;
using profile::MaxValueLength;
using profile::trimBlanks;

namespace {

// A name or value as the file would hold it: cut at NUL, through the code page (which turns
// the characters it lacks into '?'), and on one line: a CR or LF inside would start a line of
// its own and could forge any key, so it is written as a blank. storage holds the text when
// it had to change.
QStringView fileText(const QString& given, QString& storage)
{
    // Nearly every text is one plain line, which a single pass tells.
    if (profile::isPlainLine(given)) {
        return given;
    }
    QStringView text = cutAtNul(given);
    if (!fitsCp1252(text)) {
        storage = decodeCp1252(encodeCp1252(text));
        text = storage;
    }
    if (profile::hasLineBreak(text)) {
        QString flat = text.toString();
        for (QChar& c : flat) {
            if (c == u'\r' || c == u'\n') {
                c = u' ';
            }
        }
        storage = std::move(flat);
        text = storage;
    }
    return text;
}

// A name as the file would hold it: as any text, then blanks trimmed.
QStringView fileName(const QString& given, QString& storage)
{
    return trimBlanks(fileText(given, storage));
}

// Whether key is stem followed by a decimal number above last, letter case aside.
bool isNumberedAbove(QStringView key, QStringView stem, int last)
{
    if (key.size() <= stem.size() || !profile::equalFolded(key.first(stem.size()), stem)) {
        return false;
    }
    const QStringView digits = key.sliced(stem.size());
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        // A number this long is above any count; held at a bound, it can't overflow.
        number = std::min<qint64>(number * 10 + (c.unicode() - u'0'), qint64(1) << 40);
    }
    return number > last;
}

// Text as UTF-8 when it can be nothing else: valid UTF-8 with at least one multi-byte
// sequence, and no byte 0xFE (which UTF-8 never holds, and a zone row always does).
bool isUtf8Text(QByteArrayView bytes)
{
    if (bytes.contains('\xFE')) {
        return false;
    }
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
    return !ascii && bytes.isValidUtf8();
}

// Records where a name is first found; a later line of the same name is never matched.
void indexFirst(QHash<FoldedName, qsizetype>& index, const FoldedName& name, qsizetype where)
{
    const qsizetype known = index.size();
    qsizetype& slot = index[name];
    if (index.size() != known) {
        slot = where;
    }
}

QString cutToReadLength(QStringView text)
{
    return text.first(std::min(text.size(), MaxValueLength)).toString();
}

} // namespace

ProfileStore::ProfileStore(QString filePath) : m_filePath(std::move(filePath)) {}

void ProfileStore::clear()
{
    m_blank = true;
    m_text.clear();
    m_lines.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    m_ownedTexts.clear();
    m_lastSectionKnown = false;
    m_loadedLines = 0;
    m_loadedSections = 0;
    m_modified = false;
    m_unreadable = false;
    m_readAsUtf8 = false;
}

void ProfileStore::load()
{
    QFile file(m_filePath);
    if (!file.exists()) {
        loadFromBytes({});
        return;
    }
    QByteArray bytes;
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        bytes = file.readAll();
        read = file.error() == QFileDevice::NoError;
    }
    loadFromBytes(read ? QByteArrayView(bytes) : QByteArrayView());
    m_unreadable = !read;
}

void ProfileStore::loadFromBytes(QByteArrayView bytes)
{
    clear();
    // A byte-order mark, as some editors write first, is no part of the first line.
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF"))) {
        bytes = bytes.sliced(3);
    }
    m_blank = bytes.trimmed().isEmpty();
    m_readAsUtf8 = isUtf8Text(bytes);
    if (m_readAsUtf8) {
        // Held as the save will write it, so that reads before and after the save agree.
        m_text = QString::fromUtf8(bytes);
        if (!fitsCp1252(m_text)) {
            m_text = decodeCp1252(encodeCp1252(m_text));
        }
    } else {
        m_text = decodeCp1252(bytes);
    }
    // A second mark (an editor that added its own), read as UTF-8 or as the code page's
    // letters, is dropped too: saved, it would begin the file with a mark the next load drops.
    for (;;) {
        if (m_text.startsWith(QChar(0xFEFF))) {
            m_text.remove(0, 1);
        } else if (m_text.startsWith(u"\u00EF\u00BB\u00BF")) {
            m_text.remove(0, 3);
        } else {
            break;
        }
    }
    const QStringView text(m_text);
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf(u'\n', start);
        qsizetype end = feed < 0 ? text.size() : feed;
        if (feed >= 0 && end > start && text[end - 1] == u'\r') {
            --end;
        }
        parseLine(text.sliced(start, end - start));
        start = feed < 0 ? text.size() : feed + 1;
    }
    if (!m_sections.empty()) {
        m_sections.back().end = static_cast<qsizetype>(m_lines.size());
    }
    m_loadedLines = static_cast<qsizetype>(m_lines.size());
    m_loadedSections = static_cast<qsizetype>(m_sections.size());
}

void ProfileStore::parseLine(QStringView text)
{
    const auto index = static_cast<qsizetype>(m_lines.size());
    Line line{text, -1};
    qsizetype first = 0;
    while (first < text.size() && isBlank(text[first])) {
        ++first;
    }
    if (first == text.size()) {
        m_lines.push_back(line);
        return;
    }
    const QChar lead = text[first];
    if (lead == u'[') {
        // The name runs to the last ']', so a name holding ']' reads back as written.
        const qsizetype close = text.lastIndexOf(u']');
        if (close > first) {
            m_lines.push_back(line);
            startSection(trimBlanks(text.sliced(first + 1, close - first - 1)), index);
            return;
        }
    } else if (lead != u';' && lead != u'#' && !m_sections.empty()) {
        // Keys before the first section belong to none and are never matched.
        line.equals = text.indexOf(u'=', first);
        if (line.equals >= 0) {
            indexFirst(m_sections.back().keys,
                       FoldedName{trimBlanks(text.sliced(first, line.equals - first))}, index);
        }
    }
    m_lines.push_back(line);
    if (!m_sections.empty()) {
        m_sections.back().lastFilled = index;
    }
}

void ProfileStore::startSection(QStringView name, qsizetype header)
{
    if (!m_sections.empty()) {
        m_sections.back().end = header;
    }
    indexFirst(m_sectionIndex, FoldedName{name}, static_cast<qsizetype>(m_sections.size()));
    Section section;
    section.header = header;
    section.lastFilled = header;
    section.end = header + 1;
    m_sections.push_back(std::move(section));
}

qsizetype ProfileStore::appendLine(QString text, qsizetype equals)
{
    m_ownedTexts.push_back(std::move(text));
    m_lines.push_back(Line{m_ownedTexts.back(), equals});
    return static_cast<qsizetype>(m_lines.size()) - 1;
}

const ProfileStore::Section* ProfileStore::findSection(QStringView name) const
{
    const qsizetype found = m_sectionIndex.value(FoldedName{name}, -1);
    return found < 0 ? nullptr : &m_sections[static_cast<size_t>(found)];
}

ProfileStore::Section& ProfileStore::sectionFor(QStringView name)
{
    const qsizetype found = m_sectionIndex.value(FoldedName{name}, -1);
    if (found >= 0) {
        return m_sections[static_cast<size_t>(found)];
    }
    const qsizetype header = appendLine(u'[' + name + u']', -1);
    const auto index = static_cast<qsizetype>(m_sections.size());
    m_lastSectionKnown = false;
    m_sectionIndex.insert(FoldedName{m_lines.back().text.sliced(1, name.size())}, index);
    Section section;
    section.header = header;
    section.lastFilled = header;
    section.end = header + 1;
    m_sections.push_back(std::move(section));
    return m_sections.back();
}

QStringView ProfileStore::valueAt(qsizetype line) const
{
    const Line& found = m_lines[static_cast<size_t>(line)];
    return profile::valueOf(found.text.sliced(found.equals + 1));
}

std::optional<QStringView> ProfileStore::findValue(const QString& section, const QString& key) const
{
    if (!m_lastSectionKnown || section != m_lastSectionAsked) {
        QString sectionStorage;
        const Section* found = findSection(fileName(section, sectionStorage));
        m_lastSection = found == nullptr ? -1 : found - m_sections.data();
        m_lastSectionAsked = section;
        m_lastSectionKnown = true;
    }
    if (m_lastSection >= 0) {
        const Section* found = &m_sections[static_cast<size_t>(m_lastSection)];
        QString keyStorage;
        const auto line = found->keys.constFind(FoldedName{fileName(key, keyStorage)});
        if (line != found->keys.cend()) {
            const QStringView value = valueAt(*line);
            return value.first(std::min(value.size(), MaxValueLength));
        }
    }
    return std::nullopt;
}

QString ProfileStore::readValue(const QString& section, const QString& key,
                              const QString& defaultValue) const
{
    if (const auto value = findValue(section, key)) {
        return value->toString();
    }
    const QStringView fallback = cutAtNul(defaultValue);
    if (fallback.size() == defaultValue.size() && fallback.size() <= MaxValueLength) {
        return defaultValue;
    }
    return cutToReadLength(fallback);
}

void ProfileStore::writeValue(const QString& section, const QString& key, const QString& value)
{
    QString sectionStorage;
    QString keyStorage;
    const QStringView sectionName = fileName(section, sectionStorage);
    const QStringView keyName = fileName(key, keyStorage);
    // The value keeps its blanks, but like the names it goes through the code page now,
    // so that a read before the save gives what the file will hold.
    QString valueStorage;
    const QStringView text = fileText(value, valueStorage);

    Section& target = sectionFor(sectionName);
    FoldedName folded{keyName};
    const auto found = target.keys.constFind(folded);
    if (found != target.keys.cend()) {
        // A write that would read back as the line already reads leaves the line as it
        // stands, quotes and spacing included, so rewriting what was read changes nothing.
        if (valueAt(*found) == profile::valueOf(text)) {
            return;
        }
        Line& line = m_lines[static_cast<size_t>(*found)];
        const QStringView name = trimBlanks(line.text.first(line.equals));
        m_ownedTexts.push_back(name + u'=' + text);
        line = Line{m_ownedTexts.back(), name.size()};
    } else {
        const qsizetype index = appendLine(keyName + u'=' + text, -1);
        target.addedLines.push_back(index);
        // Indexed as a load will read it, so that reads agree with the saved file: a name
        // holding '=' ends at its first '=', and a comment or bracket line is no key at all.
        Line& line = m_lines.back();
        const QChar lead = keyName.isEmpty() ? QChar(u'=') : keyName.front();
        if (lead != u';' && lead != u'#' && lead != u'[') {
            line.equals = line.text.indexOf(u'=');
            if (line.equals == keyName.size()) {
                folded.text = line.text.first(line.equals);
            } else {
                folded = FoldedName{trimBlanks(line.text.first(line.equals))};
            }
            indexFirst(target.keys, folded, index);
        }
    }
    m_modified = true;
}

QStringView ProfileStore::sectionNameAt(const Section& section) const
{
    const QStringView header = m_lines[static_cast<size_t>(section.header)].text;
    const qsizetype open = header.indexOf(u'[');
    return trimBlanks(header.sliced(open + 1, header.lastIndexOf(u']') - open - 1));
}

void ProfileStore::removeNumberedKeys(const QString& section, const QString& stem, int last)
{
    QString sectionStorage;
    QString stemStorage;
    const FoldedName name{fileName(section, sectionStorage)};
    const QStringView stemName = fileName(stem, stemStorage);
    const auto removeAt = [&](Section& target, qsizetype index) {
        Line& line = m_lines[static_cast<size_t>(index)];
        if (line.equals < 0) {
            return;
        }
        const QStringView key = trimBlanks(line.text.first(line.equals));
        if (isNumberedAbove(key, stemName, last)) {
            target.keys.remove(FoldedName{key});
            line.equals = RemovedLine;
            m_modified = true;
        }
    };
    // Every section of the name: one the reads never reach may still hold a secret.
    for (Section& target : m_sections) {
        if (!(FoldedName{sectionNameAt(target)} == name)) {
            continue;
        }
        const qsizetype loadedEnd = std::min(target.end, m_loadedLines);
        for (qsizetype i = target.header + 1; i < loadedEnd; ++i) {
            removeAt(target, i);
        }
        for (const qsizetype added : target.addedLines) {
            removeAt(target, added);
        }
    }
}

QByteArray ProfileStore::toBytes() const
{
    // One byte per character, two per line end, and a blank line before each new section.
    qsizetype room = 2 * static_cast<qsizetype>(m_sections.size());
    for (const Line& line : m_lines) {
        room += line.text.size() + 2;
    }
    QByteArray bytes(room, Qt::Uninitialized);
    char* const begin = bytes.data();
    char* out = begin;
    QStringView last;
    const auto emitLine = [&](QStringView text) {
        out += encodeCp1252Into(text, out);
        *out++ = '\r';
        *out++ = '\n';
        last = text;
    };
    const auto emitAt = [&](qsizetype index) {
        const Line& line = m_lines[static_cast<size_t>(index)];
        if (line.equals != RemovedLine) {
            emitLine(line.text);
        }
    };
    const auto emitLines = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            emitAt(i);
        }
    };
    const auto emitAdded = [&](const Section& section) {
        for (const qsizetype added : section.addedLines) {
            emitAt(added);
        }
    };

    emitLines(0, m_loadedSections > 0 ? m_sections.front().header : m_loadedLines);
    for (qsizetype s = 0; s < m_loadedSections; ++s) {
        const Section& section = m_sections[static_cast<size_t>(s)];
        emitLines(section.header, section.lastFilled + 1);
        emitAdded(section);
        emitLines(section.lastFilled + 1, section.end);
    }
    for (auto s = static_cast<size_t>(m_loadedSections); s < m_sections.size(); ++s) {
        // A blank line between sections, as a hand-written file would have.
        if (out != begin && !trimBlanks(last).isEmpty()) {
            emitLine({});
        }
        emitLines(m_sections[s].header, m_sections[s].header + 1);
        emitAdded(m_sections[s]);
    }
    bytes.truncate(out - begin);
    return bytes;
}

bool ProfileStore::save(QString* error)
{
    if (!m_modified) {
        // Nothing to write, yet the file holds passwords all the same.
        if (!m_unreadable) {
            keepFileToOwner(m_filePath);
        }
        return true;
    }
    if (m_unreadable) {
        // Writing now would replace settings the load never saw.
        if (error != nullptr) {
            *error = u"%1 could not be read, so it is left as it is."_s.arg(m_filePath);
        }
        return false;
    }
    if (!writeFileAtomically(m_filePath, toBytes(), error)) {
        return false;
    }
    m_modified = false;
    return true;
}

} // namespace zonarium
