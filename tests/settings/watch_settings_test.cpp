// The watches in the settings file: the "Watch" section written at every save, read back
// whole, and rows that are not watches skipped.
#include "settings/AppSettings.h"
#include "settings/ProfileStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// The list starts with a watch that is not in the bytes. If it turned up in the result, reading
// would be adding to the old list and not replacing it.
std::vector<ZoneWatch> watchesIn(const QByteArray& bytes)
{
    ProfileStore ini(u"unused.ini"_s);
    ini.loadFromBytes(bytes);
    AppSettings settings;
    settings.watches = {{u"kept"_s, 1, 1}};
    readSettingsFrom(ini, settings);
    return settings.watches;
}

// Loads the earlier contents first, so the save works on a store that may already hold watch rows.
QByteArray saved(const std::vector<ZoneWatch>& watches, const QByteArray& before = {})
{
    ProfileStore ini(u"unused.ini"_s);
    ini.loadFromBytes(before);
    AppSettings settings;
    settings.watches = watches;
    writeSettingsTo(settings, ini);
    return ini.toBytes();
}

// Takes everything from the header to the end of the file, so the comparisons also require that no
// other section follows.
QByteArray watchSection(const QByteArray& file)
{
    const qsizetype at = file.indexOf("[Watch]");
    return at < 0 ? QByteArray() : file.mid(at);
}

} // namespace

TEST(WatchSettings, EverySaveWritesTheSectionAndALoadReadsItBack)
{
    // The second watch uses values near the limits: a port above 32767, which is written as a
    // negative number, and 65534, the largest last field accepted, as the next test refuses 65535.
    const std::vector<ZoneWatch> watches{{u"10.0.0.1"_s, 5000, 10},
                                         {u"zone.example"_s, 40000, 65534}};
    const QByteArray file = saved(watches);
    // A port keeps its 16 bits as a signed number, as zone rows do.
    EXPECT_EQ(watchSection(file), "[Watch]\r\nCount=2\r\nZone1=10.0.0.1\xFE"
                                  "5000\xFE"
                                  "10\r\nZone2=zone.example\xFE-25536\xFE"
                                  "65534\r\n");
    EXPECT_EQ(watchesIn(file), watches);

    // An empty list still writes the section, with a count of 0.
    EXPECT_EQ(watchSection(saved({})), "[Watch]\r\nCount=0\r\n");
    EXPECT_TRUE(watchesIn("[Zones]\r\nNumZones=0\r\n").empty()) << "a file from before watches";
    // The remaining watch moves up from Zone2 to Zone1, and the old second row must not stay
    // behind.
    EXPECT_EQ(watchSection(saved({watches[1]}, file)),
              "[Watch]\r\nCount=1\r\nZone1=zone.example\xFE-25536\xFE"
              "65534\r\n")
        << "a watch removed leaves the file";
}

TEST(WatchSettings, RowsThatAreNotWatchesAreSkipped)
{
    // Rows 1 to 9 each break one rule: too few or too many fields, no address, a port that is text
    // or beyond signed 16 bits, and a last field that is 0, 65535, a word or a fraction. Zone10 is
    // missing and Zone14 empty, yet reading goes on past both. The literals are split after \xFE
    // because a hex escape would swallow a following digit or a letter from a to f.
    const QByteArray file = "[Watch]\r\nCount=14\r\n"
                            "Zone1=10.0.0.1\xFE"
                            "5000\r\n"
                            "Zone2=10.0.0.1\xFE"
                            "5000\xFE"
                            "10\xFE"
                            "extra\r\n"
                            "Zone3=\xFE"
                            "5000\xFE"
                            "10\r\n"
                            "Zone4=10.0.0.1\xFEport\xFE"
                            "10\r\n"
                            "Zone5=10.0.0.1\xFE"
                            "40000\xFE"
                            "10\r\n"
                            "Zone6=10.0.0.1\xFE"
                            "5000\xFE"
                            "0\r\n"
                            "Zone7=10.0.0.1\xFE"
                            "5000\xFE"
                            "65535\r\n"
                            "Zone8=10.0.0.1\xFE"
                            "5000\xFEten\r\n"
                            "Zone9=10.0.0.1\xFE"
                            "5000\xFE"
                            "2.5\r\n"
                            // Zone10 missing.
                            "Zone11=10.0.0.1\xFE"
                            "5000\xFE"
                            "7\r\n"
                            "Zone12=10.0.0.1\xFE"
                            "5000\xFE"
                            "8\r\n"
                            "Zone13=10.0.0.2\xFE-1\xFE"
                            "1\r\n"
                            "Zone14=\r\n"
                            "Zone15=10.0.0.3\xFE"
                            "1\xFE"
                            "1\r\n";
    // Zone11 and Zone12 name the same address and port, so the 7 stays and the 8 is dropped.
    // Zone13 has port -1, which is 65535. Zone15 is a good row but lies beyond the count of 14.
    EXPECT_EQ(watchesIn(file),
              (std::vector<ZoneWatch>{{u"10.0.0.1"_s, 5000, 7}, {u"10.0.0.2"_s, 65535, 1}}))
        << "the first row of a zone counts; rows past the count are not read";

    // A count that is negative, not a number or too large for 32 bits reads as no watches, even
    // though Zone1 is a good row.
    for (const char* count : {"-3", "many", "99999999999"}) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(watchesIn(QByteArray("[Watch]\r\nCount=") + count +
                              "\r\nZone1=10.0.0.1\xFE"
                              "5000\xFE"
                              "10\r\n")
                        .empty());
    }
}
