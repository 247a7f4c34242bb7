/*
 * Checks the arithmetic that places the main window's parts and the text that shows a time of day,
 * without making a window. The layout tests hand a client size and two pane switches to
 * layOutMainWindow and compare the rectangles it fills in. The last test hands a fixed time and a
 * locale to statusTimeText. The tests share no state.
 */
#include "app/FormLayout.h"
#include "app/StatusTime.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zonarium::layOutMainWindow;
using zonarium::MainLayout;
using zonarium::TwipsRect;

TEST(FormLayout, ClientArea6660x8000)
{
    struct Case
    {
        const char* what;
        bool status;
        bool comment;
        int commentTop;
        int zonesHeight;
    };
    // Tops are worked out from the bottom edge: the log's is 8000 - 30 - 450 = 7520, the comment
    // pane's 7520 - 30 - 780 = 6710, or 8000 - 30 - 780 = 7190 without the log. The zone list
    // starts at 420 and ends 30 above the topmost pane shown, so with both its height is 6710 - 30
    // - 420 = 6260. A hidden pane still gets its rectangle.
    const Case cases[] = {
        {"both panes", true, true, 6710, 6260},
        {"comment only", false, true, 7190, 6740},
        {"status only", true, false, 6710, 7070},
        {"neither", false, false, 7190, 7550},
    };
    for (const Case& c : cases) {
        MainLayout layout;
        layOutMainWindow(layout, 6660, 8000, c.status, c.comment);
        EXPECT_EQ(layout.m_autoDownloadButton, (TwipsRect{6210, 45, 420, 315})) << c.what;
        EXPECT_EQ(layout.m_downloadButton, (TwipsRect{4590, 45, 1560, 315})) << c.what;
        EXPECT_EQ(layout.m_directoryServerBox, (TwipsRect{30, 45, 4500, 315})) << c.what;
        EXPECT_EQ(layout.m_statusLog, (TwipsRect{30, 7520, 6600, 450})) << c.what;
        EXPECT_EQ(layout.m_commentPane, (TwipsRect{30, c.commentTop, 6600, 780})) << c.what;
        EXPECT_EQ(layout.m_zoneList, (TwipsRect{30, 420, 6600, c.zonesHeight})) << c.what;
    }
}

TEST(FormLayout, TinyWindowTakesAbsoluteValues)
{
    MainLayout layout;
    layOutMainWindow(layout, 600, 900, true, true);
    EXPECT_EQ(layout.m_autoDownloadButton.left, 150);
    EXPECT_EQ(layout.m_downloadButton.left, 150 - 60 - 1560);
    EXPECT_EQ(layout.m_directoryServerBox.width, 1560) << "|-1470 - 60 - 30|";
    EXPECT_EQ(layout.m_commentPane.width, 540);
    EXPECT_EQ(layout.m_statusLog.top, 420) << "|900 - 30 - 450|";
    EXPECT_EQ(layout.m_commentPane.top, 420 - 30 - 780) << "may lie above the client area";
    EXPECT_EQ(layout.m_zoneList.height, 840) << "|-390 - 30 - 420|";
    EXPECT_EQ(layout.m_zoneList.width, 540);

    // The same layout is filled again, so the old values must be overwritten. The log's top |10 -
    // 30 - 450| = 470 loses its sign, while the comment pane's top 10 - 30 - 780 = -800 keeps it.
    layOutMainWindow(layout, 10, 10, false, false);
    EXPECT_EQ(layout.m_statusLog.top, 470);
    EXPECT_EQ(layout.m_commentPane.top, -800);
    EXPECT_EQ(layout.m_zoneList.height, 440);
    EXPECT_EQ(layout.m_commentPane.width, 50);
}

TEST(StatusTime, HoursMinutesSecondsInTheLocalesForm)
{
    struct Case
    {
        QLocale locale;
        QString text;
    };
    // The 12-hour form writes 14 as 2 with no leading zero, while minutes and seconds keep theirs.
    const Case cases[] = {
        {QLocale::c(), u"14:05:09"_s},
        {QLocale(u"de_DE"_s), u"14:05:09"_s},
        {QLocale(u"en_US"_s), u"2:05:09\u202fPM"_s},
    };
    for (const Case& c : cases) {
        const QString text = zonarium::statusTimeText(QTime(14, 5, 9), c.locale);
        // Locale data differ in the space before AM/PM; the digits and their order do not.
        EXPECT_EQ(QString(text).replace(u'\u202f', u' '), QString(c.text).replace(u'\u202f', u' '))
            << c.locale.name().toStdString();
    }
}
