// The main window's layout: the panes one above the other with handles between them, their
// heights kept in the settings file, the place on the screen and the smallest size.
#include "MainWindowFixture.h"

#include "support/LayoutChecks.h"

#include "settings/ProfileStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// Lets shown and hidden panes settle into their places.
void settle()
{
    // Pending layout requests are delivered first, and processEvents then handles what they set
    // off. Sizes read without this step could still be those from before the change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

QRect inWindow(const QWidget& window, const QWidget& control)
{
    // Controls may sit at different depths of the widget tree, so their own positions cannot be
    // compared. mapTo needs the window to be an ancestor of the control.
    return {control.mapTo(&window, QPoint(0, 0)), control.size()};
}

// Names each pair of the shown controls that cover the same pixels.
QStringList overlaps(const QWidget& window, const std::vector<const QWidget*>& controls)
{
    QStringList found;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 looks at each pair once and never compares a control with itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget& a = *controls[i];
            const QWidget& b = *controls[j];
            // A hidden control keeps its last geometry, which may lie under a neighbour that has
            // taken its place, so only visible ones count.
            if (a.isVisible() && b.isVisible() &&
                inWindow(window, a).intersects(inWindow(window, b))) {
                found << a.objectName() + u" over "_s + b.objectName();
            }
        }
    }
    return found;
}

} // namespace

// Extends the fixture with access to the splitter, the list of controls that must not overlap, and
// a restart that builds a new window on the saved settings.
class MainWindowLayout : public test::MainWindowFixture
{
protected:
    QSplitter* splitter() const { return driver().control<QSplitter>("paneSplitter"); }
    std::vector<const QWidget*> controls() const
    {
        return {driver().directoryServerBox(), driver().downloadButton(),
                driver().autoDownloadButton(), driver().findEdit(),
                driver().zoneList(),           driver().commentPane(),
                driver().statusLog()};
    }
    void restart()
    {
        // The old window is destroyed before the next one starts. Heights that a test expects to
        // find again are written with saveSettings beforehand.
        window.reset();
        startWindow();
        settle();
    }
};

TEST_F(MainWindowLayout, ViewEntriesShowAndHidePanesThatKeepTheirHeights)
{
    driver().trigger("actionViewStatus");
    settle();
    // A file without pane heights: the design's 780 and 450 twips.
    EXPECT_EQ(driver().commentPane()->height(), 52);
    // Fifteen twips make one pixel here: 780 / 15 = 52 for the comment and 450 / 15 = 30 for the
    // status log.
    EXPECT_EQ(driver().statusLog()->height(), 30);
    EXPECT_LT(inWindow(*window, *driver().zoneList()).bottom(),
              inWindow(*window, *driver().commentPane()).top());
    EXPECT_LT(inWindow(*window, *driver().commentPane()).bottom(),
              inWindow(*window, *driver().statusLog()).top());
    const int listHeight = driver().zoneList()->height();

    driver().trigger("actionViewComment");
    settle();
    EXPECT_FALSE(driver().commentPane()->isVisible());
    // At least 52 and not exactly, because the splitter handle beside the hidden pane can
    // disappear with it and leave its pixels to the list.
    EXPECT_GE(driver().zoneList()->height(), listHeight + 52) << "the list takes its place";
    EXPECT_EQ(driver().statusLog()->height(), 30);

    driver().trigger("actionViewComment");
    settle();
    EXPECT_EQ(driver().commentPane()->height(), 52) << "back at the height it had";
    EXPECT_EQ(driver().zoneList()->height(), listHeight);

    // The window grows: the list takes it all.
    window->resize(window->width(), window->height() + 40);
    settle();
    EXPECT_EQ(driver().zoneList()->height(), listHeight + 40);
    EXPECT_EQ(driver().commentPane()->height(), 52);
    EXPECT_EQ(overlaps(*window, controls()).join(u"; "_s), QString());
}

TEST_F(MainWindowLayout, PaneHeightsAreSavedAndRestoredHiddenOrShown)
{
    driver().trigger("actionViewStatus");
    settle();
    QList<int> sizes = splitter()->sizes();
    ASSERT_EQ(sizes.size(), 3);
    // The changes add up to zero (-50 + 30 + 20), so the splitter has no difference to spread over
    // the panes, and 52 and 30 become exactly 82 and 50.
    sizes = {sizes[0] - 50, sizes[1] + 30, sizes[2] + 20};
    splitter()->setSizes(sizes);
    settle();
    ASSERT_EQ(driver().commentPane()->height(), 82);
    ASSERT_EQ(driver().statusLog()->height(), 50);
    window->saveSettings();
    restart();
    EXPECT_EQ(driver().commentPane()->height(), 82);
    EXPECT_EQ(driver().statusLog()->height(), 50);

    // Hidden when saved: the height it had is kept for when it shows again.
    driver().trigger("actionViewStatus");
    settle();
    window->saveSettings();
    // A separate store reads the file, so this checks what was written and not what the window
    // remembers. The values are in twips: 82 * 15 = 1230 and 50 * 15 = 750, the latter for a pane
    // that is hidden.
    ProfileStore saved(settingsPath());
    saved.load();
    EXPECT_EQ(saved.readValue(u"Window"_s, u"CommentHeight"_s, {}), u"1230"_s);
    EXPECT_EQ(saved.readValue(u"Window"_s, u"StatusHeight"_s, {}), u"750"_s);
    restart();
    EXPECT_FALSE(driver().statusLog()->isVisible());
    driver().trigger("actionViewStatus");
    settle();
    EXPECT_EQ(driver().statusLog()->height(), 50);
    EXPECT_EQ(driver().commentPane()->height(), 82);
}

TEST_F(MainWindowLayout, OpensInsideTheAvailableScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last pixel inside, hence the + 1 for the edge, and 15 converts to
    // twips. A screen 800 pixels wide starting at 0 gives 12000.
    const int right = (screen.right() + 1) * 15;
    const int bottom = (screen.bottom() + 1) * 15;
    struct Case
    {
        const char* what;
        int left, top, width, height;
    };
    // Places and sizes are in twips, as in the settings file: 6000 is 400 pixels, and right + 3000
    // starts 200 pixels beyond the screen's edge.
    const Case cases[] = {
        {"on a second monitor to the right", right + 3000, 600, 6000, 6000},
        {"above and left of the screen", -20000, -9000, 6000, 6000},
        {"partly below the screen", 1500, bottom - 1500, 6000, 6000},
        {"larger than the screen", 0, 0, right + 4500, bottom + 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        // The arguments follow the order of the keys in the text, width and height first, and not
        // the order of the fields in Case.
        startWithBytes(u"[Window]\r\nWidth=%1\r\nHeight=%2\r\nLeft=%3\r\nTop=%4\r\n"_s
                           .arg(c.width)
                           .arg(c.height)
                           .arg(c.left)
                           .arg(c.top)
                           .toLatin1());
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << ',' << frame.y() << ' '
                                            << frame.width() << 'x' << frame.height();
        // Only the last case is wider than the screen and has to shrink. The others must be moved
        // at their full 400 by 400 pixels.
        if (c.width <= right) {
            EXPECT_EQ(frame.size(), QSize(c.width / 15, c.height / 15)) << "the size is kept";
        }
    }
    // A place inside the screen stays where it was.
    window.reset();
    startWithBytes("[Window]\r\nWidth=6000\r\nHeight=6000\r\nLeft=1500\r\nTop=600\r\n");
    // 1500 / 15 = 100 and 600 / 15 = 40. The saved place is that of the window frame, not of the
    // area inside it.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(100, 40));
}

TEST_F(MainWindowLayout, AtItsSmallestSizeNothingOverlapsOrIsCutOff)
{
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // Created before the restart, so that the new window is built and measured with the larger
        // font.
        const test::LargerFont font(scale);
        restart();
        driver().trigger("actionViewStatus");
        driver().trigger("actionFind");
        // Qt does not resize a widget below its minimum, so asking for one pixel yields the
        // smallest size the layout allows. The checks for more than 100 pixels confirm that such a
        // limit exists.
        window->resize(1, 1);
        settle();
        EXPECT_GT(window->width(), 100);
        EXPECT_GT(window->height(), 100);
        // Laid out first, so that the places compared below are the final ones.
        EXPECT_EQ(test::layoutFaults(*window).join(u"; "_s), QString());
        EXPECT_EQ(overlaps(*window, controls()).join(u"; "_s), QString());
        EXPECT_GE(driver().zoneList()->viewport()->height(),
                  driver().zoneList()->fontMetrics().height())
            << "a line of the list still shows";
    }
}
