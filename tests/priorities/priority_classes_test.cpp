#include "priorities/PriorityClasses.h"

#include <gtest/gtest.h>

namespace zonarium {
namespace {

TEST(PriorityClasses, StoredNumbersMapToListPlacesNamesAndNiceValues)
{
    struct Case
    {
        qint32 stored;
        int place;
        const char* name;
        std::optional<int> nice;
    };
    for (const Case& c : {Case{32, 0, "Normal", 0}, Case{64, 1, "Idle", 19},
                          Case{128, 2, "High", -10}, Case{256, 3, "Real Time", -20},
                          // Any other stored number shows as Normal and has no nice value.
                          Case{16384, 0, "", std::nullopt}, Case{0, 0, "", std::nullopt},
                          Case{-1, 0, "", std::nullopt}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(PriorityListIndex(c.stored), c.place);
        EXPECT_EQ(PriorityClassName(c.stored), QString::fromLatin1(c.name));
        EXPECT_EQ(NiceOfClass(c.stored), c.nice);
        if (c.nice) {
            EXPECT_EQ(PriorityClassAt(c.place), c.stored);
            EXPECT_EQ(ClassOfNice(*c.nice), c.stored);
        }
    }
    EXPECT_EQ(PriorityClassAt(-1), 32);
    EXPECT_EQ(PriorityClassAt(4), 32);
    // A nice value between the four is none of the classes.
    EXPECT_EQ(ClassOfNice(5), std::nullopt);
}

} // namespace
} // namespace zonarium
