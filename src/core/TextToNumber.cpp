#include "core/TextToNumber.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace zonarium {

namespace {

// Walks the text, skipping the characters the reading rule drops wherever they stand.
class Reader
{
public:
    explicit Reader(QStringView text) : m_text(text) {}

    // The next kept character, or 0 at the end (a 0 in the text stops reading just the same).
    char16_t peek()
    {
        while (m_pos < m_text.size()) {
            const char16_t c = m_text[m_pos].unicode();
            if (c != u' ' && c != u'\t' && c != u'\n') {
                return c;
            }
            ++m_pos;
        }
        return 0;
    }

    void next() { ++m_pos; }

    // Appends the run of decimal digits that follows.
    void takeDigits(std::string& into)
    {
        for (char16_t c = peek(); c >= u'0' && c <= u'9'; c = peek()) {
            into.push_back(static_cast<char>(c));
            next();
        }
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

char hexDigit(unsigned value)
{
    return "0123456789abcdef"[value & 15u];
}

// Reads the digits after &H (4 bits each) or &O (3 bits each). Octal digits are regrouped
// into hex digits so that one correctly rounded conversion serves both.
double readRadixNumber(Reader& reader, int bitsPerDigit)
{
    const int radix = 1 << bitsPerDigit;
    std::string digits;
    for (int d = digitValue(reader.peek()); d >= 0 && d < radix; d = digitValue(reader.peek())) {
        digits.push_back(static_cast<char>(d));
        reader.next();
    }
    if (digits.empty()) {
        return 0.0;
    }
    std::string hex;
    if (bitsPerDigit == 4) {
        for (char d : digits) {
            hex.push_back(hexDigit(static_cast<unsigned>(d)));
        }
    } else {
        unsigned bits = 0;
        int bitCount = 0;
        for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
            bits |= static_cast<unsigned>(*it) << bitCount;
            bitCount += bitsPerDigit;
            for (; bitCount >= 4; bitCount -= 4, bits >>= 4) {
                hex.push_back(hexDigit(bits));
            }
        }
        if (bitCount > 0) {
            hex.push_back(hexDigit(bits));
        }
        hex.assign(hex.rbegin(), hex.rend());
    }
    double value = 0.0;
    const auto result =
        std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
    if (result.ec == std::errc::result_out_of_range) {
        return std::numeric_limits<double>::infinity();
    }
    return value;
}

// The power of ten of the leading significant digit, used only to tell an overflow from an
// underflow when the conversion reports the value out of range.
std::int64_t leadingPower(const std::string& whole, const std::string& fraction,
                          std::int64_t exponent)
{
    const auto first = whole.find_first_not_of('0');
    if (first != std::string::npos) {
        return static_cast<std::int64_t>(whole.size() - first) - 1 + exponent;
    }
    const auto firstInFraction = fraction.find_first_not_of('0');
    return exponent - static_cast<std::int64_t>(firstInFraction) - 1;
}

} // namespace

double textToNumber(QStringView text)
{
    Reader reader(text);
    char16_t c = reader.peek();
    if (c == u'&') {
        reader.next();
        c = reader.peek();
        if (c == u'h' || c == u'H') {
            reader.next();
            return readRadixNumber(reader, 4);
        }
        if (c == u'o' || c == u'O') {
            reader.next();
            return readRadixNumber(reader, 3);
        }
        return 0.0;
    }

    bool negative = false;
    if (c == u'+' || c == u'-') {
        negative = c == u'-';
        reader.next();
    }
    std::string whole;
    std::string fraction;
    reader.takeDigits(whole);
    if (reader.peek() == u'.') {
        reader.next();
        reader.takeDigits(fraction);
    }
    if (whole.empty() && fraction.empty()) {
        return 0.0;
    }
    if (whole.find_first_not_of('0') == std::string::npos &&
        fraction.find_first_not_of('0') == std::string::npos) {
        return negative ? -0.0 : 0.0;
    }

    // An exponent counts only when it has digits: "1E" and "1E+" are both 1. Huge exponents
    // saturate; the value has long since become 0 or infinity by then.
    std::int64_t exponent = 0;
    c = reader.peek();
    if (c == u'e' || c == u'E') {
        reader.next();
        bool negativeExponent = false;
        c = reader.peek();
        if (c == u'+' || c == u'-') {
            negativeExponent = c == u'-';
            reader.next();
        }
        std::string exponentDigits;
        reader.takeDigits(exponentDigits);
        for (char d : exponentDigits) {
            if (exponent < 1'000'000'000'000'000) {
                exponent = exponent * 10 + (d - '0');
            }
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }

    std::string number = whole.empty() ? std::string("0") : whole;
    number += '.';
    number += fraction;
    number += 'e';
    number += std::to_string(exponent);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = leadingPower(whole, fraction, exponent) >= 0
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    }
    return negative ? -value : value;
}

} // namespace zonarium
