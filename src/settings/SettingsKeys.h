#pragma once

// The settings file's sections, keys and the small helpers that loading and saving share.
#include "core/PerZoneTables.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace zonarium::settingskeys {

using namespace Qt::StringLiterals;

inline const QString DirectoryServers = u"Directory Servers"_s;
inline const QString Window = u"Window"_s;
inline const QString Fonts = u"Fonts"_s;
inline const QString Misc = u"Misc"_s;
inline const QString View = u"View"_s;
inline const QString Zones = u"Zones"_s;
inline const QString PasswordList = u"Password List"_s;
inline const QString ChatChannelsList = u"Chat Channels List"_s;
inline const QString Priorities = u"Priorities"_s;
inline const QString Watch = u"Watch"_s;

inline QString keyWithNumber(const QString& word, int number)
{
    return word + QString::number(number);
}

// Keys with a number ("Zone12", "PlayerName0"), built in one reused text: a full list reads
// tens of thousands of them.
class NumberedKey final
{
public:
    explicit NumberedKey(const QString& word) : m_text(word), m_stem(word.size())
    {
        m_text.reserve(m_stem + 12);
    }

    const QString& operator()(int number)
    {
        m_text.truncate(m_stem);
        char16_t digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0) {
            m_text += QChar(digits[--count]);
        }
        return m_text;
    }

private:
    QString m_text;
    qsizetype m_stem;
};

// A count of a numbered list as the file gives it, kept within what the table can hold.
inline int boundedCount(int count, int lowest)
{
    return std::clamp(count, lowest, PerZoneTables::Capacity);
}

// The numbered keys of the zone list and the per-zone tables, each built in its own text.
struct NumberedKeys
{
    NumberedKey Zone{u"Zone"_s};
    NumberedKey playerName{u"PlayerName"_s};
    NumberedKey playerPassword{u"PlayerPassword"_s};
    NumberedKey zoneName{u"ZoneName"_s};
    NumberedKey playerNameList{u"PlayerNameList"_s};
    NumberedKey playerPasswordList{u"PlayerPasswordList"_s};
    NumberedKey chatChannel{u"ChatChannel"_s};
    NumberedKey ChatChannelsList{u"ChatChannelsList"_s};
};

} // namespace zonarium::settingskeys
