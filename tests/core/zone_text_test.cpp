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
        // DEL and the C1 controls, which some terminals obey like ESC: the five bytes
        // Windows-1252 leaves undefined decode to them.
        {u"del\x7F c1\u0080\u0081\u008D\u008F\u0090\u009B\u009D\u009F."_s, u"del  c1        ."_s},
        // Of the rest of the upper half only the separator goes: its capital, the euro sign
        // (byte 0x80 in the file) and the no-break space just after C1 stay.
        {u"\u00DE\u00FF\u20AC\u00A0"_s, u"\u00DE\u00FF\u20AC\u00A0"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanZoneText(c.given), c.cleaned) << c.given.toStdString();
    }
}
