#pragma once

#include "settings/ProfileText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <deque>
#include <optional>
#include <vector>

namespace zonarium {

// A parsed copy of one INI file, kept for one load or one save of the settings. It answers
// ReadINI and WriteINI exactly as the system's profile functions did on Windows:
//  - section and key names match regardless of letter case and of blanks around them;
//  - a missing file, section or key gives the default (cut at NUL and to 1023 characters);
//  - a value read is the text behind the first '=', blanks trimmed and one pair of
//    enclosing quotes removed, at most 1023 characters;
//  - a write replaces the value of the first such key of the first such section in place,
//    puts a new key after its section's last non-blank line and a new section at the end;
//  - a CR or LF inside a written name or value becomes a blank, so a write is always one line;
//  - only removeNumberedKeys deletes, and every line the store does not understand is kept.
// The file is Windows-1252 with CR LF line ends; one that is plainly UTF-8 (see load) is read
// as such and written back in Windows-1252. It is read once and written once.
class ProfileStore final
{
public:
    explicit ProfileStore(QString filePath);
    // Lines and names are views into the store's own texts, which a move keeps in place.
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;
    ProfileStore(ProfileStore&&) = default;
    ProfileStore& operator=(ProfileStore&&) = default;

    // Reads and parses the file. A missing file is an empty store; so is one that can't be
    // read (a folder in its place, no permission), which save() then leaves alone.
    void load();
    // Parses bytes as the file's content, without touching the disk. A leading byte-order
    // mark is dropped. Bytes that are valid UTF-8 with a multi-byte sequence and hold no 0xFE
    // are read as UTF-8 (readAsUtf8() tells), what Windows-1252 lacks as '?' at once; all
    // others as Windows-1252.
    void loadFromBytes(QByteArrayView bytes);
    bool readAsUtf8() const { return m_readAsUtf8; }
    // The file was missing or held nothing but blank space: a new file, which the program
    // fills with its defaults (an empty file is how a portable copy is made).
    bool isNew() const { return m_blank && !m_unreadable; }

    QString readValue(const QString& section, const QString& key, const QString& defaultValue) const;
    void writeValue(const QString& section, const QString& key, const QString& value);
    // What ReadINI gives for a key that exists, as a view into the store (valid until the
    // next write); nothing when the section or key is missing. For reading large lists
    // without copying every value twice.
    std::optional<QStringView> findValue(const QString& section, const QString& key) const;
    // Deletes, in every section of that name, each key made of stem and a decimal number
    // above last ("Zone12", "zone0012" for stem "Zone" and last 11), duplicates included:
    // what a list no longer holds must not stay in the file.
    void removeNumberedKeys(const QString& section, const QString& stem, int last);

    bool isModified() const { return m_modified; }
    // The whole file as save() would write it.
    QByteArray toBytes() const;
    // Writes the file atomically when a write changed it; either way the file is left
    // readable by its owner only. On failure the old file stays whole and the result is
    // false, with the reason in error when given.
    bool save(QString* error = nullptr);

    const QString& filePath() const { return m_filePath; }

private:
    struct Line
    {
        // Into m_text for lines as loaded, into m_ownedTexts for lines written.
        QStringView text;
        // Where the first '=' of a key line is; -1 for every other line, RemovedLine for a
        // key line that is no longer written.
        qsizetype equals = -1;
    };
    static constexpr qsizetype RemovedLine = -2;

    struct Section
    {
        qsizetype header = 0;
        // New keys go after this line, so blank lines before the next section stay there.
        qsizetype lastFilled = 0;
        // One past the section's last loaded line.
        qsizetype end = 0;
        QHash<profile::FoldedName, qsizetype> keys;
        std::vector<qsizetype> addedLines;
    };

    void clear();
    void parseLine(QStringView text);
    void startSection(QStringView name, qsizetype header);
    qsizetype appendLine(QString text, qsizetype equals);
    Section& sectionFor(QStringView name);
    const Section* findSection(QStringView name) const;
    QStringView valueAt(qsizetype line) const;
    QStringView sectionNameAt(const Section& section) const;

    QString m_filePath;
    QString m_text;
    std::vector<Line> m_lines;
    // Loaded sections come first, in file order; sections added by writes follow.
    std::vector<Section> m_sections;
    qsizetype m_loadedLines = 0;
    qsizetype m_loadedSections = 0;
    // The first section of each name; later ones of the same name are never matched.
    QHash<profile::FoldedName, qsizetype> m_sectionIndex;
    // Texts of written lines. Only ever appended to, so the names indexed stay valid.
    std::deque<QString> m_ownedTexts;
    // The section a read last asked for, as the caller spelled it: a load asks for the same
    // section thousands of times in a row. -1 for a missing one; forgotten when sections change.
    mutable QString m_lastSectionAsked;
    mutable qsizetype m_lastSection = -1;
    mutable bool m_lastSectionKnown = false;
    bool m_modified = false;
    bool m_unreadable = false;
    bool m_blank = true;
    bool m_readAsUtf8 = false;
};

} // namespace zonarium
