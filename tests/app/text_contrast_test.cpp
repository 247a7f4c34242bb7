/*
 * Takes three strong colours over five backgrounds from white to black and checks that each is
 * shifted until its contrast ratio reaches 4.5 with its hue unchanged.
 */
#include "app/TextContrast.h"

#include <gtest/gtest.h>

using namespace zonarium;

TEST(TextContrast, EveryDownloadColourCanBeReadOnLightAndDarkButtons)
{
    const QColor backgrounds[] = {Qt::white, QColor(239, 239, 239), QColor(128, 128, 128),
                                  QColor(49, 54, 59), Qt::black};
    const QColor wanted[] = {QColor(255, 255, 0), QColor(0, 255, 0), QColor(255, 0, 0)};
    for (const QColor& background : backgrounds) {
        for (const QColor& colour : wanted) {
            SCOPED_TRACE(qPrintable(colour.name() + u" on "_qs + background.name()));
            const QColor shown = readableOn(colour, background);
            EXPECT_GE(contrastRatio(shown, background), 4.5);
            EXPECT_EQ(shown.hue(), colour.hue()) << "still yellow, green or red";
        }
    }
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    // Red on white has a ratio of about 4.0, just short of 4.5; darkened once by 110 it reaches
    // about 4.7.
    EXPECT_EQ(readableOn(QColor(255, 0, 0), Qt::white), QColor(255, 0, 0).darker(110))
        << "changed no more than needed";
}
