// The driver must never let a test pass by doing nothing: an entry a person could not choose,
// a control that is not there and an input box that never opened all fail the test.
#include "MainWindowFixture.h"

#include <gtest/gtest-spi.h>

using namespace Qt::StringLiterals;
using zonarium::test::MainWindowFixture;

using MainWindowDriverChecks = MainWindowFixture;

TEST_F(MainWindowDriverChecks, WhatAPersonCouldNotDoFailsTheTest)
{
    addZones({u"A"_s});
    // Nothing is selected, so opening the Edit menu disables Remove.
    EXPECT_NONFATAL_FAILURE(driver().trigger("actionRemove"), "the entry actionRemove is disabled");
    EXPECT_EQ(driver().names(), QStringList{u"A"_s}) << "the command did not run";

    EXPECT_THROW(driver().control<QTimer>("tmrNoSuchTimer"), std::logic_error);
    EXPECT_THROW(driver().action("actionLaunch", 3), std::logic_error);

    EXPECT_NONFATAL_FAILURE(
        {
            driver().answerInputBox(u"typed"_s);
            QTest::qWait(1);
        },
        "no input box was open to answer");
}
