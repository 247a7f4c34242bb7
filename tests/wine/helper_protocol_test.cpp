/*
 * Pins down the text protocol between the program and its Windows helper: whole reply lines first,
 * then the single words they are made of. A reply is either OK with optional hex words or ERR with
 * a positive decimal number, and anything that strays from this by even a space must be refused,
 * not repaired. Byte strings travel as hex so that blanks, line ends and zero bytes cannot break a
 * line apart.
 */
#include "wine/HelperProtocol.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace zonarium;

namespace {

struct ReplyCase
{
    const char* name;
    const char* line;
    bool valid;
    qint32 error = 0;
    QList<QByteArray> words = {};
};

// GoogleTest finds this by its name and argument and uses it to show the reply line when a case
// fails.
void PrintTo(const ReplyCase& row, std::ostream* out)
{
    *out << '"' << row.line << '"';
}

class HelperReplyLines : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(HelperReplyLines, ParseAsTheHelperWritesThem)
{
    const ReplyCase& row = GetParam();
    const std::optional<HelperReply> reply = parseHelperReply(QByteArrayView(row.line));
    // For a refused line the test ends here in effect: there is no error or word list to compare.
    ASSERT_EQ(reply.has_value(), row.valid);
    if (reply) {
        EXPECT_EQ(reply->error, row.error);
        EXPECT_EQ(reply->ok(), row.error == 0);
        EXPECT_EQ(reply->words, row.words);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelperReplyLines,
    ::testing::Values(
        ReplyCase{"Ok", "OK", true}, ReplyCase{"OkWindow", "OK 1a2b", true, 0, {"1a2b"}},
        ReplyCase{"OkTypeAndData", "OK 1 416263", true, 0, {"1", "416263"}},
        ReplyCase{"OkEmptyData", "OK 4 -", true, 0, {"4", "-"}},
        ReplyCase{"ErrMissing", "ERR 2", true, 2}, ReplyCase{"ErrNoWindow", "ERR 1400", true, 1400},
        ReplyCase{"ErrLargest", "ERR 2147483647", true, 2147483647},
        // Not what the helper writes: never taken for an answer.
        ReplyCase{"Empty", "", false}, ReplyCase{"OkSpaceOnly", "OK ", false},
        ReplyCase{"OkDoubleSpace", "OK  12", false}, ReplyCase{"OkTrailingSpace", "OK 12 ", false},
        ReplyCase{"OkCarriageReturn", "OK 1\r", false}, ReplyCase{"OkNotHex", "OK zz", false},
        ReplyCase{"OkTwoDashes", "OK --", false}, ReplyCase{"LowerCase", "ok", false},
        ReplyCase{"Okay", "OKAY", false}, ReplyCase{"ErrAlone", "ERR", false},
        ReplyCase{"ErrNoNumber", "ERR ", false}, ReplyCase{"ErrZero", "ERR 0", false},
        ReplyCase{"ErrLeadingZero", "ERR 02", false}, ReplyCase{"ErrNegative", "ERR -2", false},
        ReplyCase{"ErrTwoNumbers", "ERR 2 3", false},
        ReplyCase{"ErrPastInt32", "ERR 2147483648", false},
        ReplyCase{"ErrPastInt64", "ERR 99999999999999999999", false},
        ReplyCase{"ErrHex", "ERR 1a", false}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(HelperWords, TextsBecomeOneWordOfHexAndBack)
{
    // The third text needs its length because of the zero byte inside it.
    for (const QByteArray& text : {QByteArray(), QByteArray("PlayerName"),
                                   QByteArray("a b\nc\r\0-", 8), QByteArray("\x80\xe9\xff")}) {
        const QByteArray word = helperHex(text);
        // Even an empty text must give a word, or it would vanish between the blanks of a line.
        EXPECT_FALSE(word.contains(' ') || word.contains('\n') || word.isEmpty())
            << word.constData();
        EXPECT_EQ(helperUnhex(word), text) << word.constData();
    }
    EXPECT_EQ(helperUnhex("4A6b"), QByteArray("Jk"));
    // Nothing, half a byte, a digit that is not hex, and blanks at either end are all refused.
    for (const char* bad : {"", "4", "4g", "--", " 41", "41 "}) {
        EXPECT_EQ(helperUnhex(bad), std::nullopt) << bad;
    }
}

TEST(HelperWords, NumbersInTheirBase)
{
    EXPECT_EQ(helperNumber("108", 16), 0x108u);
    EXPECT_EQ(helperNumber("ffffffffffffffff", 16), 0xffffffffffffffffull);
    EXPECT_EQ(helperNumber("4", 10), 4u);
    // The last one is 2 to the power of 64, one more than fits; it must be refused, not wrapped to
    // 0.
    for (const char* bad : {"", "1a", "-1", "+1", "18446744073709551616"}) {
        EXPECT_EQ(helperNumber(bad, 10), std::nullopt) << bad;
    }
    // The same overflow in hex: sixteen digits f still fit, a 1 with sixteen zeros does not.
    EXPECT_EQ(helperNumber("10000000000000000", 16), std::nullopt);
}

} // namespace
