/*
 * Checks the reading of text as a double by textToNumber, and the turning of such a value into a
 * whole number by toWhole and assignWhole. One table of inputs runs as a parameterized test, with
 * helpers that give each row a legal test name and a printable failure message. Separate tests
 * build the inputs too long to write out and read random doubles back from their own text. The
 * whole-number table names its target type as a string, so that one loop can cover several widths
 * and signs.
 */
#include "core/TextToNumber.h"

#include <gtest/gtest.h>

#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The text must end in a zero character, since RowName and PrintTo walk it up to the first one; a
// row therefore cannot hold an embedded zero. The string literals used below live for the whole
// run, so copies of a row may share the pointer.
struct ReadRow
{
    const char16_t* text;
    double expected;
};

// Gives each row a test name made from its input, since gtest allows only letters and digits.
std::string RowName(const testing::TestParamInfo<ReadRow>& info)
{
    // Every row needs a name of its own within the suite, so punctuation is spelled out instead of
    // dropped: "-.5" becomes "MinusDot5", while ".5" becomes "Dot5". A new row must not map to a
    // name already taken.
    std::string name;
    for (const char16_t* c = info.param.text; *c != 0; ++c) {
        if ((*c >= u'0' && *c <= u'9') || (*c >= u'a' && *c <= u'z') ||
            (*c >= u'A' && *c <= u'Z')) {
            name += static_cast<char>(*c);
            continue;
        }
        switch (*c) {
        case u' ':
            name += "_";
            break;
        case u'.':
            name += "Dot";
            break;
        case u'-':
            name += "Minus";
            break;
        case u'+':
            name += "Plus";
            break;
        case u'&':
            name += "Amp";
            break;
        case u',':
            name += "Comma";
            break;
        case u'\t':
            name += "Tab";
            break;
        case u'\n':
            name += "Lf";
            break;
        case u'\r':
            name += "Cr";
            break;
        default:
            // The code is written in decimal, so the fullwidth digit U+FF11 gives "U65297".
            name += "U" + std::to_string(static_cast<int>(*c));
            break;
        }
    }
    // gtest refuses an empty name, and the row with empty text would otherwise have one.
    return name.empty() ? std::string("Empty") : name;
}

// Shows control characters escaped, so failures and ctest names stay on one line.
void PrintTo(const ReadRow& row, std::ostream* out)
{
    std::string text;
    for (const char16_t* c = row.text; *c != 0; ++c) {
        if (*c < 0x20 || *c > 0x7E) {
            // Eight bytes are enough: a char16_t needs at most four hex digits, which with the
            // backslash, the u and the closing zero makes seven.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(*c));
            text += escaped;
        } else {
            text += static_cast<char>(*c);
        }
    }
    *out << '"' << text << "\" -> " << row.expected;
}

class TextToNumberRead : public testing::TestWithParam<ReadRow>
{
};

TEST_P(TextToNumberRead, GivesExpectedValue)
{
    const ReadRow& row = GetParam();
    // The comparison is exact on purpose. A tolerance would hide a result that is one rounding
    // step off, which several rows look for, and infinity compares equal to itself.
    EXPECT_EQ(textToNumber(QStringView(row.text)), row.expected);
}

// The long numbers sit where rounding shows. 9007199254740993 is 2^53 + 1, halfway between two
// doubles, and goes to the even one ending in 992; the tail .000001 tips it up to 994. In the same
// way &O1000000000000000000001 is 2^63 + 1 and reads as 2^63.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextToNumberRead,
    testing::Values(
        // Plain numbers and signs.
        ReadRow{u"", 0}, ReadRow{u"abc", 0}, ReadRow{u"42", 42}, ReadRow{u"+42", 42},
        ReadRow{u"-42", -42}, ReadRow{u"00012", 12}, ReadRow{u"++5", 0}, ReadRow{u"+-5", 0},
        ReadRow{u"-", 0}, ReadRow{u"0x10", 0}, ReadRow{u"\xFF11\xFF12", 0},
        // Blanks, tabs and line feeds vanish anywhere; a carriage return stops reading.
        ReadRow{u"- 12", -12}, ReadRow{u"1 2 3", 123}, ReadRow{u"\t7\n", 7}, ReadRow{u"1\r2", 1},
        ReadRow{u"\r7", 0}, ReadRow{u"1 e 3", 1000},
        // Trailing text, points and exponents.
        ReadRow{u"12abc", 12}, ReadRow{u"1,5", 1}, ReadRow{u".5", 0.5}, ReadRow{u"5.", 5},
        ReadRow{u".", 0}, ReadRow{u"-.5", -0.5}, ReadRow{u"1..2", 1}, ReadRow{u"1.2.3", 1.2},
        ReadRow{u"1.25e2", 125}, ReadRow{u"2.5E+3", 2500}, ReadRow{u"1e-2", 0.01},
        ReadRow{u"1E", 1}, ReadRow{u"1E+", 1}, ReadRow{u"e5", 0},
        ReadRow{u"1e0000000000000000000000000001", 10},
        // Extremes: too large is infinity, too small is zero.
        ReadRow{u"1e400", kInfinity}, ReadRow{u"-1e400", -kInfinity}, ReadRow{u"1e-400", 0},
        ReadRow{u"1e99999999999999999999", kInfinity}, ReadRow{u"0e99999999999999999999", 0},
        ReadRow{u"4.9e-324", std::numeric_limits<double>::denorm_min()},
        // Decimal conversion must be correctly rounded, not accumulated digit by digit.
        ReadRow{u"0.1", 0.1}, ReadRow{u"9007199254740993", 9007199254740992.0},
        ReadRow{u"9007199254740993.000001", 9007199254740994.0},
        ReadRow{u"123456789012345678901234567890", 123456789012345678901234567890.0},
        // &H and &O numbers.
        ReadRow{u"&HFF", 255}, ReadRow{u"&hff", 255}, ReadRow{u"&O17", 15}, ReadRow{u"&o17", 15},
        ReadRow{u"&HFFFF", 65535}, ReadRow{u"&H", 0}, ReadRow{u"&HFG", 15}, ReadRow{u"&O8", 0},
        ReadRow{u"&O78", 7}, ReadRow{u"& H 1 F", 31}, ReadRow{u"-&H10", 0}, ReadRow{u"&X1", 0},
        ReadRow{u"&", 0}, ReadRow{u"&H7FFFFFFF", 2147483647.0},
        ReadRow{u"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        ReadRow{u"&O1777777777777777777777", 18446744073709551615.0},
        ReadRow{u"&O1000000000000000000001", 9223372036854775808.0}),
    RowName);

// A double ends just below 2^1024. 300 hex digits F and 400 octal digits 7 both make 1200 bits, so
// both pass that limit.
TEST(TextToNumberExtremes, LongRadixNumbersOverflowToInfinity)
{
    EXPECT_EQ(textToNumber(QString(u"&H"_s + QString(300, u'F'))), kInfinity);
    EXPECT_EQ(textToNumber(QString(u"&O"_s + QString(400, u'7'))), kInfinity);
    // Leading zeros carry no weight, however many there are.
    EXPECT_EQ(textToNumber(QString(u"&H"_s + QString(400, u'0') + u"1F"_s)), 31.0);
    // The digit 1 stands at decimal place 401, and the exponent 401 brings it back to exactly 1.
    // Judging the digits or the exponent alone would give zero or infinity, so they have to be
    // combined before the range is decided.
    EXPECT_EQ(textToNumber(QString(u"0."_s + QString(400, u'0') + u"1e401"_s)), 1.0);
}

// Any double written with 17 significant digits must read back as exactly the same double.
TEST(TextToNumberExtremes, ShortestDigitsRoundTripExactly)
{
    // The fixed seed makes a failure repeat on the next run.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 5000; ++i) {
        // Taking random bits instead of random values spreads the cases over all exponents and
        // both signs. Patterns that are infinite or not a number are skipped, as they have no
        // digits to read back.
        const double value = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (!std::isfinite(value)) {
            continue;
        }
        const QString text = QString::number(value, 'g', 17);
        ASSERT_EQ(textToNumber(text), value) << text.toStdString();
    }
}

// The expected value is a long long because that holds every value of each type named in the
// table; nullopt means that the value does not fit the type.
struct WholeRow
{
    const char* type;
    double value;
    std::optional<long long> expected;
};

// Widens the result so that rows of different types can be compared in one loop, and keeps "does
// not fit" apart from a result of 0.
template <typename T> std::optional<long long> WholeAs(double value)
{
    const std::optional<T> whole = toWhole<T>(value);
    return whole ? std::optional<long long>(*whole) : std::nullopt;
}

std::optional<long long> WholeByName(const std::string& type, double value)
{
    if (type == "qint16")
        return WholeAs<qint16>(value);
    if (type == "quint8")
        return WholeAs<quint8>(value);
    if (type == "quint16")
        return WholeAs<quint16>(value);
    if (type == "qint32")
        return WholeAs<qint32>(value);
    if (type == "qint64")
        return WholeAs<qint64>(value);
    // Every name not listed above ends here, "int" among them, so a new type in the table needs a
    // branch of its own first.
    return WholeAs<int>(value);
}

// The range applies to the rounded value: 32767.5 rounds to 32768 and is refused for qint16, while
// -32768.5 rounds to the even -32768 and fits. 0.49999999999999994 catches rounding done by adding
// a half, since that sum already comes out as 1. The literal 9223372036854775807.0 is stored as
// 2^63, one more than qint64 holds.
TEST(TextToNumberWhole, RoundsHalfToEvenAndChecksRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const WholeRow rows[] = {
        {"int", 2.5, 2},
        {"int", 3.5, 4},
        {"int", -2.5, -2},
        {"int", -3.5, -4},
        {"int", 0.49999999999999994, 0},
        {"int", 2.4999, 2},
        {"int", -2.6, -3},
        {"int", nan, std::nullopt},
        {"int", kInfinity, std::nullopt},
        {"int", -kInfinity, std::nullopt},
        {"int", 1e300, std::nullopt},
        {"qint16", 32767.4, 32767},
        {"qint16", 32767.5, std::nullopt},
        {"qint16", -32768.5, -32768},
        {"qint16", -32768.6, std::nullopt},
        {"qint16", -32769, std::nullopt},
        {"quint8", 255.4, 255},
        {"quint8", 255.5, std::nullopt},
        {"quint8", 254.5, 254},
        {"quint8", -0.5, 0},
        {"quint8", -0.6, std::nullopt},
        {"quint16", 65535.4, 65535},
        {"quint16", 65535.5, std::nullopt},
        {"quint16", -1, std::nullopt},
        {"qint32", 2147483646.5, 2147483646},
        {"qint32", 2147483647.5, std::nullopt},
        {"qint32", -2147483648.5, -2147483648LL},
        {"qint32", -2147483649.0, std::nullopt},
        {"qint64", 9223372036854775807.0, std::nullopt},
        {"qint64", -9223372036854775808.0, std::numeric_limits<qint64>::min()},
    };
    for (const WholeRow& row : rows) {
        // std::to_string prints six decimals, so 0.49999999999999994 shows up in the trace as
        // 0.500000.
        SCOPED_TRACE(std::string(row.type) + " " + std::to_string(row.value));
        EXPECT_EQ(WholeByName(row.type, row.value), row.expected);
    }
}

TEST(TextToNumberWhole, AssignWholeKeepsHolderWhenOutOfRange)
{
    quint8 small = 7;
    EXPECT_FALSE(assignWhole(u"300", small));
    EXPECT_EQ(small, 7);
    EXPECT_FALSE(assignWhole(u"1e400", small));
    EXPECT_EQ(small, 7);
    EXPECT_TRUE(assignWhole(u" 2.5", small));
    EXPECT_EQ(small, 2);
    // Text without a number reads as 0, which is in range, so it overwrites the holder and counts
    // as success. Only a value outside the type's range leaves the holder alone.
    EXPECT_TRUE(assignWhole(u"abc", small));
    EXPECT_EQ(small, 0);

    qint16 signedShort = 1;
    // &HFFFF is 65535 and is not wrapped to -1 to fit the signed type.
    EXPECT_FALSE(assignWhole(u"&HFFFF", signedShort));
    EXPECT_EQ(signedShort, 1);
    quint16 unsignedShort = 1;
    EXPECT_TRUE(assignWhole(u"&HFFFF", unsignedShort));
    EXPECT_EQ(unsignedShort, 65535);
}

} // namespace
} // namespace zonarium
