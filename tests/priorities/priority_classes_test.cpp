/*
 * Checks the mapping from stored priority numbers to list places and names, and back again: 128 is
 * place 2, High, and place 2 gives 128.
 */
#include "priorities/PriorityClasses.h"

#include <gtest/gtest.h>

namespace zonarium {
namespace {

TEST(PriorityClasses, StoredNumbersMapToListPlacesAndNames)
{
    struct Case
    {
        qint32 stored;
        int place;
        const char* name;
    };
    for (const Case& c : {Case{32, 0, "Normal"}, Case{64, 1, "Idle"}, Case{128, 2, "High"},
                          Case{256, 3, "Real Time"},
                          // Any other stored number shows as Normal.
                          Case{16384, 0, ""}, Case{0, 0, ""}, Case{-1, 0, ""}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(priorityListIndex(c.stored), c.place);
        EXPECT_EQ(priorityClassName(c.stored), QString::fromLatin1(c.name));
        // An empty name marks a number that is no class. Place 0 gives 32, so there is no way back
        // to 16384.
        if (c.name[0] != 0) {
            EXPECT_EQ(priorityClassAt(c.place), c.stored);
        }
    }
    EXPECT_EQ(priorityClassAt(-1), 32);
    EXPECT_EQ(priorityClassAt(4), 32);
}

} // namespace
} // namespace zonarium
