#include "settings/ProfileStore.h"

#include "core/Cp1252.h"
#include "settings/SettingsFile.h"

#include <QFile>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

using profile::CutAtNul;
using profile::FoldedName;
using profile::IsBlank;
using profile::MaxValueLength;
using profile::TrimBlanks;

namespace {

// A name as the file would hold it: cut at NUL, through the code page (which turns the
// characters it lacks into '?'), blanks trimmed. storage holds the text when it had to change.
QStringView FileName(const QString& given, QString& storage)
{
    QStringView name = CutAtNul(given);
    if (!FitsCp1252(name)) {
        storage = DecodeCp1252(EncodeCp1252(name));
        name = storage;
    }
    return TrimBlanks(name);
}

// Records where a name is first found; a later line of the same name is never matched.
void IndexFirst(QHash<FoldedName, qsizetype>& index, const FoldedName& name, qsizetype where)
{
    const qsizetype known = index.size();
    qsizetype& slot = index[name];
    if (index.size() != known) {
        slot = where;
    }
}

QString CutToReadLength(QStringView text)
{
    return text.first(std::min(text.size(), MaxValueLength)).toString();
}

} // namespace

ProfileStore::ProfileStore(QString filePath) : m_filePath(std::move(filePath)) {}

void ProfileStore::clear()
{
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
    m_text = DecodeCp1252(bytes);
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
    while (first < text.size() && IsBlank(text[first])) {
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
            startSection(TrimBlanks(text.sliced(first + 1, close - first - 1)), index);
            return;
        }
    } else if (lead != u';' && lead != u'#' && !m_sections.empty()) {
        // Keys before the first section belong to none and are never matched.
        line.equals = text.indexOf(u'=', first);
        if (line.equals >= 0) {
            IndexFirst(m_sections.back().keys,
                       FoldedName{TrimBlanks(text.sliced(first, line.equals - first))}, index);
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
    IndexFirst(m_sectionIndex, FoldedName{name}, static_cast<qsizetype>(m_sections.size()));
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
    return profile::ValueOf(found.text.sliced(found.equals + 1));
}

std::optional<QStringView> ProfileStore::findValue(const QString& section, const QString& key) const
{
    if (!m_lastSectionKnown || section != m_lastSectionAsked) {
        QString sectionStorage;
        const Section* found = findSection(FileName(section, sectionStorage));
        m_lastSection = found == nullptr ? -1 : found - m_sections.data();
        m_lastSectionAsked = section;
        m_lastSectionKnown = true;
    }
    if (m_lastSection >= 0) {
        const Section* found = &m_sections[static_cast<size_t>(m_lastSection)];
        QString keyStorage;
        const auto line = found->keys.constFind(FoldedName{FileName(key, keyStorage)});
        if (line != found->keys.cend()) {
            const QStringView value = valueAt(*line);
            return value.first(std::min(value.size(), MaxValueLength));
        }
    }
    return std::nullopt;
}

QString ProfileStore::ReadINI(const QString& section, const QString& key,
                              const QString& defaultValue) const
{
    if (const auto value = findValue(section, key)) {
        return value->toString();
    }
    const QStringView fallback = CutAtNul(defaultValue);
    if (fallback.size() == defaultValue.size() && fallback.size() <= MaxValueLength) {
        return defaultValue;
    }
    return CutToReadLength(fallback);
}

void ProfileStore::WriteINI(const QString& section, const QString& key, const QString& value)
{
    QString sectionStorage;
    QString keyStorage;
    const QStringView sectionName = FileName(section, sectionStorage);
    const QStringView keyName = FileName(key, keyStorage);
    // The value keeps its blanks, but like the names it goes through the code page now,
    // so that a read before the save gives what the file will hold.
    QString valueStorage;
    QStringView text = CutAtNul(value);
    if (!FitsCp1252(text)) {
        valueStorage = DecodeCp1252(EncodeCp1252(text));
        text = valueStorage;
    }

    Section& target = sectionFor(sectionName);
    FoldedName folded{keyName};
    const auto found = target.keys.constFind(folded);
    if (found != target.keys.cend()) {
        // A write that would read back as the line already reads leaves the line as it
        // stands, quotes and spacing included, so rewriting what was read changes nothing.
        if (valueAt(*found) == profile::ValueOf(text)) {
            return;
        }
        Line& line = m_lines[static_cast<size_t>(*found)];
        const QStringView name = TrimBlanks(line.text.first(line.equals));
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
                folded = FoldedName{TrimBlanks(line.text.first(line.equals))};
            }
            IndexFirst(target.keys, folded, index);
        }
    }
    m_modified = true;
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
        out += EncodeCp1252Into(text, out);
        *out++ = '\r';
        *out++ = '\n';
        last = text;
    };
    const auto emitLines = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            emitLine(m_lines[static_cast<size_t>(i)].text);
        }
    };
    const auto emitAdded = [&](const Section& section) {
        for (const qsizetype added : section.addedLines) {
            emitLine(m_lines[static_cast<size_t>(added)].text);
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
        if (out != begin && !TrimBlanks(last).isEmpty()) {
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
        return true;
    }
    if (m_unreadable) {
        // Writing now would replace settings the load never saw.
        if (error != nullptr) {
            *error = u"%1 could not be read, so it is left as it is."_s.arg(m_filePath);
        }
        return false;
    }
    if (!WriteFileAtomically(m_filePath, toBytes(), error)) {
        return false;
    }
    m_modified = false;
    return true;
}

} // namespace zonarium
