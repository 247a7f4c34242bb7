#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <optional>

namespace zonarium {

// A zone's player count as the zone list keeps it: a number, "not listed" by the last
// download, or no count at all (a zone whose count the player froze before any came, or one
// made by hand). A settings file may hold any other text in the field; it is kept exactly, so
// that a load and a save give the file back byte for byte.
class PlayerCount final
{
public:
    enum class State : quint8
    {
        None,
        Number,
        NotListed,
        OtherText,
    };

    // No count known.
    PlayerCount() = default;
    explicit PlayerCount(int players) : m_number(players), m_state(State::Number) {}
    static PlayerCount notListed();
    // A settings file's Players field: "---" is not listed, an empty text none, a decimal
    // exactly as text() writes it a number; anything else ("012", " 5") is kept as text.
    static PlayerCount fromText(const QString& text);

    State state() const { return m_state; }
    // The count as a whole number: a number's own, or other text that reads as one (a
    // hand-edited " 5" or "012", as the list shows it); none when not listed or unknown.
    std::optional<int> number() const;
    // The count as a settings file keeps it and the list shows it: the decimal number, "---",
    // nothing, or the other text as it was read.
    QString text() const;

    // A merge compares thousands of counts: the text only matters for other text.
    friend bool operator==(const PlayerCount& a, const PlayerCount& b)
    {
        return a.m_state == b.m_state && a.m_number == b.m_number &&
               (a.m_state != State::OtherText || a.m_otherText == b.m_otherText);
    }

private:
    QString m_otherText;
    int m_number = 0; // 0 unless a number, so that equal counts compare equal
    State m_state = State::None;
};

} // namespace zonarium

Q_DECLARE_METATYPE(zonarium::PlayerCount)
