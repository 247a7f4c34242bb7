#include "core/PlayerCount.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// The number a text spells exactly as QString::number writes it: an optional minus, then
// digits without a leading zero (but "0" itself), within int. Read without a copy, since a
// settings file holds thousands of counts.
std::optional<int> canonicalDecimal(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 10 ||
        (digits[0] == u'0' && (digits.size() > 1 || negative))) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace

PlayerCount PlayerCount::notListed()
{
    PlayerCount count;
    count.m_state = State::NotListed;
    return count;
}

PlayerCount PlayerCount::fromText(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    if (text == u"---") {
        return notListed();
    }
    if (const std::optional<int> number = canonicalDecimal(text)) {
        return PlayerCount(*number);
    }
    PlayerCount count;
    count.m_otherText = text;
    count.m_state = State::OtherText;
    return count;
}

std::optional<int> PlayerCount::number() const
{
    switch (m_state) {
    case State::Number:
        return m_number;
    case State::OtherText: {
        // Read as the list's text was always read, blanks and a plus sign allowed.
        bool isNumber = false;
        const int number = m_otherText.toInt(&isNumber);
        return isNumber ? std::optional<int>(number) : std::nullopt;
    }
    case State::None:
    case State::NotListed:
        break;
    }
    return std::nullopt;
}

QString PlayerCount::text() const
{
    switch (m_state) {
    case State::Number:
        return QString::number(m_number);
    case State::NotListed:
        return u"---"_s;
    case State::OtherText:
        return m_otherText;
    case State::None:
        break;
    }
    return {};
}

} // namespace zonarium
