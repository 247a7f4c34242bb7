// The window's panes in a real splitter, without a window: the list takes what the splitter
// gains, and a pane hidden and shown again comes back at its last height.
#include "app/WindowPanes.h"

#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

using namespace zonarium;

TEST(WindowPanes, TheListTakesTheChangeAndAHiddenPaneComesBackAtItsLastHeight)
{
    QSplitter splitter(Qt::Vertical);
    // As the window has it: a pane is hidden through View, never squeezed away.
    splitter.setChildrenCollapsible(false);
    auto* list = new QWidget(&splitter);
    auto* comment = new QWidget(&splitter);
    auto* status = new QWidget(&splitter);
    for (QWidget* pane : {list, comment, status}) {
        pane->setMinimumHeight(10);
    }
    splitter.resize(200, 400);
    WindowPanes panes(splitter, {200, 80, 60});
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    const int handles = 2 * splitter.handleWidth();
    EXPECT_EQ(panes.heights()[WindowPanes::CommentPane], 80);
    EXPECT_EQ(panes.heights()[WindowPanes::StatusPane], 60);

    splitter.resize(200, 500);
    QTest::qWait(0);
    EXPECT_EQ(panes.heights(), (WindowPanes::Heights{360 - handles, 80, 60}));

    panes.setShown(comment, false);
    EXPECT_TRUE(comment->isHidden());
    EXPECT_EQ(panes.heights()[WindowPanes::CommentPane], 80) << "kept while hidden";
    panes.setShown(comment, true);
    EXPECT_EQ(panes.heights(), (WindowPanes::Heights{360 - handles, 80, 60}));

    panes.setLowerHeights(-5, 100);
    EXPECT_EQ(panes.heights()[WindowPanes::CommentPane], 10) << "no smaller than the pane allows";
    EXPECT_EQ(panes.heights()[WindowPanes::StatusPane], 100);
}
