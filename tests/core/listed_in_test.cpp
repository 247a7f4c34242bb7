/*
 * Pins down when a name counts as listed in a free text: the text must hold the whole name as a
 * substring, in any letter case. The one-off isListedIn and the reusable ListedInText are held to
 * the same table of rows.
 */
#include "core/ListedIn.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

struct ListedRow
{
    QString name;
    QString text;
    bool listed;
};

// Both entry points must agree on every row: the one-off check and the prepared text.
TEST(ListedIn, FollowsTheSubstringRule)
{
    // The name is sought in the text, not the reverse, so "zone" is not in "zon". Blanks must
    // match exactly, and case folding covers letters beyond ASCII. An empty name is listed in "x"
    // but not in an empty text.
    const ListedRow rows[] = {
        {u"Alpha Zone"_s, u"alpha zone, beta"_s, true},
        {u"Beta"_s, u"alpha zone, beta"_s, true},
        {u"Alpha"_s, u"alpha zone, beta"_s, true},
        {u"Zone"_s, u"alpha zone, beta"_s, true},
        {u"Alpha Zone 2"_s, u"alpha zone, beta"_s, false},
        {u"ALPHA"_s, u"Alpha"_s, true},
        {u"zone"_s, u"zon"_s, false},
        {u"a b"_s, u"a  b"_s, false},
        {u"\u00C4rger"_s, u"\u00C4RGER zone"_s, true},
        {u"\u0391\u039B\u03A6\u0391"_s, u"x \u03B1\u03BB\u03C6\u03B1 y"_s, true},
        {QString(), u"x"_s, true},
        {QString(), QString(), false},
        {u"a"_s, QString(), false},
    };
    for (const ListedRow& row : rows) {
        SCOPED_TRACE(
            QString(u"name \""_s + row.name + u"\" text \""_s + row.text + u'"').toStdString());
        EXPECT_EQ(isListedIn(row.name, row.text), row.listed);
        EXPECT_EQ(ListedInText(row.text).contains(row.name), row.listed);
    }
}

TEST(ListedIn, PreparedTextAnswersManyNames)
{
    // Separators are ordinary characters: "wars; chaos" matches across two entries because the
    // text is not split.
    const ListedInText list(u"Trench Wars; Chaos Zone; extreme games"_s);
    EXPECT_TRUE(list.contains(u"trench wars"));
    EXPECT_TRUE(list.contains(u"CHAOS"));
    EXPECT_TRUE(list.contains(u"Extreme Games"));
    EXPECT_TRUE(list.contains(u"wars; chaos"));
    EXPECT_FALSE(list.contains(u"Hyperspace"));
    EXPECT_FALSE(list.contains(u"Trench  Wars"));
}

} // namespace
} // namespace zonarium
