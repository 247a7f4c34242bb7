// The list's look on a real widget, without a window: what the settings give is what the list
// shows and what is read back for saving.
#include "app/ZoneListLook.h"
#include "settings/AppSettings.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

TEST(ZoneListLook, TheFontAndColoursAppliedAreReadBackAsGiven)
{
    QWidget list;
    ZoneListLook look(list);
    WindowSettings given;
    given.listFont = {u"DejaVu Sans Mono"_s, 13.5, true, false, true, false};
    given.backColor = 0x00204060; // as the settings keep it: 0x00BBGGRR
    given.foreColor = 0x00F0E0D0;
    look.apply(given);

    WindowSettings read;
    look.read(read);
    EXPECT_EQ(read.listFont.font, given.listFont.font);
    EXPECT_DOUBLE_EQ(read.listFont.size, 13.5);
    EXPECT_TRUE(read.listFont.bold);
    EXPECT_FALSE(read.listFont.italic);
    EXPECT_TRUE(read.listFont.underline);
    EXPECT_EQ(read.backColor, given.backColor);
    EXPECT_EQ(read.foreColor, given.foreColor);
    EXPECT_EQ(list.palette().color(QPalette::Base), QColor(0x60, 0x40, 0x20));

    // No size keeps the size shown.
    given.listFont.size = 0;
    look.apply(given);
    look.read(read);
    EXPECT_DOUBLE_EQ(read.listFont.size, 13.5);
}
