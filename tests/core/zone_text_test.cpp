#include "core/ZoneText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

TEST(ZoneText, ControlCharactersBecomeBlanksAndTheSeparatorAQuestionMark)
{
    const struct
    {
        QString given;
        QString cleaned;
    } cases[] = {
        {u"Fine zone"_s, u"Fine zone"_s},
        {QString(), QString()},
        {u"a\r\n[Password List]\r\nPlayerName0=Mallory"_s,
         u"a  [Password List]  PlayerName0=Mallory"_s},
        {u"name\u00FEshifted\u00FE"_s, u"name?shifted?"_s},
        {QString(u"nul\0tab\tesc\x1B"_s), u"nul tab esc "_s},
        // Only the separator is taken from the upper half; its capital and 0x7F stay.
        {u"\u00DE\u00FF\x7F\u20AC"_s, u"\u00DE\u00FF\x7F\u20AC"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanZoneText(c.given), c.cleaned) << c.given.toStdString();
    }
}
