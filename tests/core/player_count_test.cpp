// A zone's player count: what a settings file's Players field becomes, and the exact text it
// gives back.
#include "core/PlayerCount.h"

#include <QVariant>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zonarium::PlayerCount;
using State = PlayerCount::State;

TEST(PlayerCount, ReadsAFieldAndGivesItsTextBack)
{
    const struct
    {
        QString text;
        State state;
        std::optional<int> number;
    } cases[] = {
        {u"25"_s, State::Number, 25},
        {u"0"_s, State::Number, 0},
        {u"-3"_s, State::Number, -3}, // a directory's count past 32767, as it was always kept
        {u"65535"_s, State::Number, 65535},
        {u"2147483647"_s, State::Number, 2147483647},
        {u"-2147483648"_s, State::Number, -2147483647 - 1},
        {u"---"_s, State::NotListed, std::nullopt},
        {u""_s, State::None, std::nullopt},
        // Only a decimal written as a save writes it is a number; the rest stays text, and
        // the count is what the list's text always read as.
        {u"012"_s, State::OtherText, 12},
        {u" 5"_s, State::OtherText, 5},
        {u"+5"_s, State::OtherText, 5},
        {u"-0"_s, State::OtherText, 0},
        {u"--"_s, State::OtherText, std::nullopt},
        {u"-"_s, State::OtherText, std::nullopt},
        {u"no separators at all"_s, State::OtherText, std::nullopt},
        {u"99999999999"_s, State::OtherText, std::nullopt},
        {u"2147483648"_s, State::OtherText, std::nullopt},
        {u"\u0663"_s, State::OtherText, std::nullopt}, // an Arabic-Indic digit three
    };
    for (const auto& c : cases) {
        const PlayerCount count = PlayerCount::fromText(c.text);
        EXPECT_EQ(count.state(), c.state) << c.text.toStdString();
        EXPECT_EQ(count.number(), c.number) << c.text.toStdString();
        EXPECT_EQ(count.text(), c.text) << c.text.toStdString();
        EXPECT_EQ(PlayerCount::fromText(count.text()), count) << c.text.toStdString();
    }
}

TEST(PlayerCount, MadeAsAValueEqualsItsText)
{
    EXPECT_EQ(PlayerCount(7), PlayerCount::fromText(u"7"_s));
    EXPECT_EQ(PlayerCount(-25536).text(), u"-25536"_s);
    EXPECT_EQ(PlayerCount::notListed(), PlayerCount::fromText(u"---"_s));
    EXPECT_EQ(PlayerCount(), PlayerCount::fromText(QString()));
    EXPECT_EQ(PlayerCount().state(), State::None);
    EXPECT_NE(PlayerCount(7), PlayerCount::fromText(u"07"_s)) << "the text is kept apart";
    EXPECT_NE(PlayerCount(0), PlayerCount()) << "no count is not zero players";
    EXPECT_NE(PlayerCount(0), PlayerCount::notListed());

    // As the list model hands it to the delegate.
    const PlayerCount odd = PlayerCount::fromText(u" 5"_s);
    EXPECT_EQ(QVariant::fromValue(odd).value<PlayerCount>(), odd);
    EXPECT_EQ(QVariant().value<PlayerCount>(), PlayerCount());
}
