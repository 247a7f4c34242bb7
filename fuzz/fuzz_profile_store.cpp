// Loads arbitrary settings files into the profile store, reads and writes keys named after
// what the file holds, and checks the rules: a reload of the saved text reads exactly what the
// store read, every key written reads back as written (trimmed, unquoted, cut, a line break
// as a blank), nothing is lost, and an untouched Windows-1252 CR LF file is saved byte for
// byte.
//
// Input: a script line (four bytes per step), a line feed, then the file.
#include "core/Cp1252.h"
#include "settings/ProfileStore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

using zonarium::decodeCp1252;
using zonarium::encodeCp1252;
using zonarium::ProfileStore;

void Require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

// The rules again, written apart from the store so that the two can disagree.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString Trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString AsInFile(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    QString stored = decodeCp1252(encodeCp1252(nul < 0 ? text : text.left(nul)));
    return stored.replace(u'\r', u' ').replace(u'\n', u' ');
}

QString ExpectedRead(const QString& written)
{
    QString value = Trimmed(AsInFile(written));
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\'')) {
        value = value.mid(1, value.size() - 2);
    }
    return value.left(1023);
}

QString NameKey(const QString& section, const QString& key)
{
    return Trimmed(AsInFile(section)).toCaseFolded() + QChar(u'\n') +
           Trimmed(AsInFile(key)).toCaseFolded();
}

// Lines as the store splits them: at each line feed, one carriage return before it dropped.
QList<QByteArray> LinesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype feed = bytes.indexOf('\n', start);
        if (feed < 0) {
            lines.append(bytes.mid(start));
            break;
        }
        const qsizetype end = feed > start && bytes[feed - 1] == '\r' ? feed - 1 : feed;
        lines.append(bytes.mid(start, end - start));
        start = feed + 1;
    }
    return lines;
}

struct Names
{
    QStringList sections{u"Zones"_s, QString()};
    QStringList keys{u"NumZones"_s, QString()};
    QStringList values{QString(), u"x"_s};
};

// Section names, keys and values as a reader of the file would see them, at most 16 each.
Names Harvest(const QList<QByteArray>& lines)
{
    Names names;
    for (const QByteArray& bytes : lines) {
        const QString line = decodeCp1252(bytes);
        const QString trimmed = Trimmed(line);
        const qsizetype close = trimmed.lastIndexOf(u']');
        if (trimmed.startsWith(u'[') && close > 0 && names.sections.size() < 16) {
            names.sections.append(trimmed.mid(1, close - 1));
        } else if (const qsizetype equals = line.indexOf(u'='); equals >= 0) {
            if (names.keys.size() < 16) {
                names.keys.append(line.left(equals));
            }
            if (names.values.size() < 16) {
                names.values.append(line.mid(equals + 1));
            }
        }
    }
    return names;
}

const QString& Pick(const QStringList& list, std::uint8_t byte)
{
    return list[byte % list.size()];
}

// Another spelling of the same name: other letter case, blanks around it.
QString Respelled(const QString& name, std::uint8_t how)
{
    switch (how % 4) {
    case 1:
        return name.toUpper();
    case 2:
        return name.toLower();
    case 3:
        return u" \t"_s + name + u"  "_s;
    default:
        return name;
    }
}

QString ValueVariant(const QString& value, std::uint8_t how)
{
    switch (how % 5) {
    case 1:
        return u"  "_s + value + u"\t "_s;
    case 2:
        return QChar(u'"') + value + QChar(u'"');
    case 3:
        return value.repeated(1 + 1100 / (value.size() + 1)) + u"tail"_s;
    case 4:
        return value + QChar(u'\0') + u"after a NUL"_s;
    default:
        return value;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype feed = input.indexOf('\n');
    const QByteArray script = feed < 0 ? input : input.left(std::min<qsizetype>(feed, 96));
    const QByteArray file = feed < 0 ? QByteArray() : input.mid(feed + 1);

    ProfileStore store(QString{});
    store.loadFromBytes(file);
    const QByteArray untouched = store.toBytes();
    // What the store holds, as lines of the code page (a UTF-8 file is converted).
    const QList<QByteArray> fileLines = LinesOf(untouched);
    {
        // A Windows-1252 CR LF file comes back byte for byte; any file comes back stable.
        bool crLfOnly = !store.readAsUtf8() && !file.startsWith("\xEF\xBB\xBF") &&
                        (file.isEmpty() || file.endsWith('\n'));
        for (qsizetype i = file.indexOf('\n'); i >= 0 && crLfOnly; i = file.indexOf('\n', i + 1)) {
            crLfOnly = i > 0 && file[i - 1] == '\r';
        }
        Require(!crLfOnly || untouched == file);
        ProfileStore again(QString{});
        again.loadFromBytes(untouched);
        Require(again.toBytes() == untouched);
    }

    Names names = Harvest(fileLines);
    QHash<QString, QString> expected;
    QHash<QString, std::pair<QString, QString>> written;
    bool checkable = true;
    int writes = 0;
    const QString fallback = u"\u0001fallback"_s;
    for (qsizetype at = 0; at + 4 <= script.size(); at += 4) {
        const auto op = static_cast<std::uint8_t>(script[at]);
        const auto a = static_cast<std::uint8_t>(script[at + 1]);
        const auto b = static_cast<std::uint8_t>(script[at + 2]);
        const auto c = static_cast<std::uint8_t>(script[at + 3]);
        QString section = Respelled(Pick(names.sections, a), op >> 3);
        QString key = Respelled(Pick(names.keys, b), op >> 5);
        QString value = ValueVariant(Pick(names.values, c), c >> 4);
        switch (op % 8) {
        case 0:
        case 1: {
            const QString read = store.readValue(section, key, fallback);
            Require(read == fallback || read.size() <= 1023);
            continue;
        }
        case 5:
            key = u"Key"_s + QString::number(b);
            break;
        case 6:
            section = u"Section"_s + QString::number(a);
            break;
        case 7:
            // Raw bytes as names and value: line feeds, brackets, '=' and all.
            section = decodeCp1252(script.mid(at + 1, a % 4));
            key = decodeCp1252(script.mid(at + 2, b % 4));
            value = decodeCp1252(script.mid(at + 1, c % 8));
            break;
        default:
            break;
        }
        const QString fileKey = Trimmed(AsInFile(key));
        // A bracket makes a header: the file then holds something else than the store did,
        // as it would have on Windows.
        if (fileKey.startsWith(u'[')) {
            checkable = false;
        }
        store.writeValue(section, key, value);
        ++writes;
        const bool plain =
            !fileKey.contains(u'=') && !fileKey.startsWith(u';') && !fileKey.startsWith(u'#');
        if (plain) {
            expected.insert(NameKey(section, key), ExpectedRead(value));
            written.insert(NameKey(section, key), {section, key});
        }
        names.sections.append(section);
        names.keys.append(key);
    }

    const QByteArray saved = store.toBytes();
    // Nothing is deleted: each write replaces at most one line of the file.
    QHash<QByteArray, int> missing;
    for (const QByteArray& line : fileLines) {
        ++missing[line];
    }
    for (const QByteArray& line : LinesOf(saved)) {
        if (const auto found = missing.find(line); found != missing.end()) {
            --found.value();
        }
    }
    int lost = 0;
    for (const int count : std::as_const(missing)) {
        lost += count > 0 ? count : 0;
    }
    Require(lost <= writes);

    if (!checkable) {
        return 0;
    }
    ProfileStore reloaded(QString{});
    reloaded.loadFromBytes(saved);
    if (reloaded.readAsUtf8()) {
        // Saved bytes that happen to be UTF-8 with no 0xFE are taken for an editor's file.
        return 0;
    }
    Require(reloaded.toBytes() == saved);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const auto& [section, key] = written.value(it.key());
        Require(store.readValue(section, key, fallback) == it.value());
        Require(reloaded.readValue(section, key, fallback) == it.value());
    }
    // The store and a reload of what it saved agree on every name either has seen.
    for (qsizetype s = 0; s < names.sections.size() && s < 24; ++s) {
        for (qsizetype k = 0; k < names.keys.size() && k < 24; ++k) {
            const QString& section = names.sections[s];
            const QString& key = names.keys[k];
            Require(store.readValue(section, key, fallback) ==
                    reloaded.readValue(section, key, fallback));
        }
    }
    return 0;
}
