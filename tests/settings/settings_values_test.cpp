/*
 * Checks the text forms that values take in the settings file: zone rows, Booleans, reals and the
 * file comment. Tables pair a text with the value expected from it, and zone rows also go through
 * formatZoneRow and parseZoneRow in turn to show that nothing is lost or moved to another field.
 * The character U+00FE separates the fields of a row and stands for a line break in a comment.
 */
#include "settings/SettingsValues.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

const QString T = QString(QChar(0xFE));

// Takes the fields in the order they have in a row, which is not the order of the record's
// members. The player count goes through PlayerCount::fromText, so the expected records hold the
// same kind of value as parsed ones.
ZoneRecord zone(const QString& players, const QString& name, const QString& address, quint16 port,
                const QString& description, bool seen)
{
    return {address, port, name, description, PlayerCount::fromText(players), seen};
}

} // namespace

TEST(ZoneRow, SplitsOnTheFirstFiveSeparators)
{
    // A port is stored as a signed 16-bit number: -25536 + 65536 = 40000, while the text 40000 is
    // out of range and gives 0. Missing fields come out empty, 0 or false. In the last row the
    // sixth field is everything after the fifth separator, True and x with a separator between
    // them; that is no Boolean, so seen is false.
    const struct
    {
        const char* what;
        QString row;
        ZoneRecord zone;
    } cases[] = {
        {"a full row",
         u"25"_s + T + u"Trench Wars"_s + T + u"66.36.241.110"_s + T + u"5400"_s + T + u"Best"_s +
             T + u"True"_s,
         zone(u"25"_s, u"Trench Wars"_s, u"66.36.241.110"_s, 5400, u"Best"_s, true)},
        {"negative port",
         u"---"_s + T + u"N"_s + T + u"1.2.3.4"_s + T + u"-25536"_s + T + T + u"false"_s,
         zone(u"---"_s, u"N"_s, u"1.2.3.4"_s, 40000, {}, false)},
        {"port too large", T + T + T + u"40000"_s + T + T + u"1"_s, zone({}, {}, {}, 0, {}, true)},
        {"port not a number", T + T + T + u"12ab"_s + T + T + u"0"_s,
         zone({}, {}, {}, 0, {}, false)},
        {"port with blanks", T + T + T + u" 80 "_s + T + T, zone({}, {}, {}, 80, {}, false)},
        {"fewer separators", u"5"_s + T + u"Short"_s, zone(u"5"_s, u"Short"_s, {}, 0, {}, false)},
        {"no separator", u"lonely"_s, zone(u"lonely"_s, {}, {}, 0, {}, false)},
        {"surplus separators end in Seen", T + T + T + u"1"_s + T + T + u"True"_s + T + u"x"_s,
         zone({}, {}, {}, 1, {}, false)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseZoneRow(c.row), c.zone) << c.what;
    }
}

TEST(ZoneRow, WritesThePortsSixteenBitsSigned)
{
    // 40000 does not fit in 16 signed bits and is written as 40000 - 65536 = -25536.
    EXPECT_EQ(formatZoneRow(zone(u"7"_s, u"A"_s, u"1.1.1.1"_s, 40000, u"d"_s, true)),
              u"7"_s + T + u"A"_s + T + u"1.1.1.1"_s + T + u"-25536"_s + T + u"d"_s + T +
                  u"True"_s);
    // 65535 is the far end of the range and travels as -1; the empty fields and the accented
    // letter must survive as well.
    const ZoneRecord original = zone(u""_s, u"\u00e9"_s, u"h"_s, 65535, u""_s, false);
    EXPECT_EQ(parseZoneRow(formatZoneRow(original)), original);
}

TEST(ZoneRow, ThePlayersFieldIsWrittenBackAsItWasRead)
{
    // Text that is not a number in its plain form is kept as it stands. Storing 012 as the number
    // 12 would change the row at the next save, and 99999999999 does not fit in 32 bits.
    const struct
    {
        QString field;
        PlayerCount::State state;
    } cases[] = {
        {u"25"_s, PlayerCount::State::Number},
        {u"-3"_s, PlayerCount::State::Number},
        {u"---"_s, PlayerCount::State::NotListed},
        {u""_s, PlayerCount::State::None},
        {u"012"_s, PlayerCount::State::OtherText},
        {u" 5"_s, PlayerCount::State::OtherText},
        {u"no separators at all"_s, PlayerCount::State::OtherText},
        {u"99999999999"_s, PlayerCount::State::OtherText},
    };
    for (const auto& c : cases) {
        const QString row =
            c.field + T + u"N"_s + T + u"1.2.3.4"_s + T + u"5000"_s + T + T + u"True"_s;
        // From here on this local hides the helper function of the same name.
        const ZoneRecord zone = parseZoneRow(row);
        EXPECT_EQ(zone.players.state(), c.state) << c.field.toStdString();
        EXPECT_EQ(formatZoneRow(zone), row) << c.field.toStdString();
    }
}

TEST(ZoneRow, NoFieldWritesASeparatorOrALineBreak)
{
    // Every text field holds a separator and a line break; each stays in its own field.
    const ZoneRecord hostile = zone(u"1\u00FE2"_s, u"Name\u00FE"_s, u"\u00FE10.0.0.1"_s, 5000,
                                    u"Fine zone\r\n\u00FE\u00FE"_s, true);
    const QString row = formatZoneRow(hostile);
    // Five separators mean six fields, so no text can push its neighbours along when the row is
    // read again. A separator inside a field becomes a question mark, and CR and LF become one
    // blank each.
    EXPECT_EQ(row.count(T), 5);
    EXPECT_FALSE(row.contains(u'\r') || row.contains(u'\n'));
    EXPECT_EQ(parseZoneRow(row),
              zone(u"1?2"_s, u"Name?"_s, u"?10.0.0.1"_s, 5000, u"Fine zone  ??"_s, true));
}

TEST(SettingsValues, BooleansAndReals)
{
    // Numbers count as true unless they are zero, and blanks around them are ignored. Words other
    // than true and false give no value at all, which is not the same as false.
    const struct
    {
        const char* text;
        std::optional<bool> value;
    } booleans[] = {{"True", true},  {"TRUE", true},        {"false", false},
                    {"1", true},     {"0", false},          {"-1", true},
                    {" 2.5 ", true}, {"yes", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : booleans) {
        EXPECT_EQ(parseBoolean(QString::fromLatin1(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(formatReal(6900), u"6900"_s);
    EXPECT_EQ(formatReal(8.25), u"8.25"_s);
    EXPECT_EQ(formatReal(-1500.5), u"-1500.5"_s);
    bool holder = true;
    // The holder starts as true, so a parser that stored false for unreadable text would be
    // noticed.
    EXPECT_FALSE(applyBoolean(u"maybe"_s, holder));
    EXPECT_TRUE(holder) << "a text that is no Boolean leaves the holder";
}

TEST(FileComment, LineBreaksBecomeOneThornEach)
{
    // CR LF pairs are replaced before LF CR pairs. The text LF CR LF CR therefore splits into LF,
    // CR LF and CR, which makes three thorns; the other order would find two pairs and make two.
    const struct
    {
        const char* what;
        QString text;
        QString comment;
    } cases[] = {
        {"three lines", u"a\r\nb\r\nc"_s, u"a"_s + T + u"b"_s + T + u"c"_s},
        {"line feeds", u"a\nb\n"_s, u"a"_s + T + u"b"_s + T},
        {"LF CR pairs", u"a\n\rb"_s, u"a"_s + T + u"b"_s},
        {"CR LF pairs go first", u"\n\r\n\r"_s, T + T + T},
        {"lone CR", u"a\rb"_s, u"a"_s + T + u"b"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToFileComment(c.text), c.comment) << c.what;
    }
    // The way back writes CR LF for every thorn, so a text with lone line feeds does not return
    // unchanged.
    EXPECT_EQ(fileCommentToText(u"a"_s + T + u"b"_s), u"a\r\nb"_s);
}
