// The rules of the profile store on text in memory; profile_store_files_test.cpp covers the
// disk.
#include "settings/ProfileStore.h"

#include "core/Cp1252.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

// Fills a store through loadFromBytes alone. The tests here look at the result with readValue and
// toBytes and never call load or save, so no file is involved.
ProfileStore Parsed(QByteArrayView bytes)
{
    ProfileStore store(QString{});
    store.loadFromBytes(bytes);
    return store;
}

// One file holding every case that the reads below look up.
const QByteArray kReadFile = QByteArray("Orphan=before any section\r\n"
                                        "[Zones]\r\n"
                                        "NumZones=3\r\n"
                                        "Blanks=  abc  \r\n"
                                        "Tabs=\tabc\t\r\n"
                                        "Double=\"abc\"\r\n"
                                        "Single='abc'\r\n"
                                        "Mixed=\"abc'\r\n"
                                        "OneQuote=\"\r\n"
                                        "Inner=a\"b\"\r\n"
                                        "  Spaced  = x = y \r\n"
                                        "Empty=\r\n"
                                        "; Commented=1\r\n"
                                        "# Hashed=1\r\n"
                                        "NoEquals\r\n"
                                        "[Half=1\r\n"
                                        "Dup=first\r\n"
                                        "dup=second\r\n"
                                        "Long=") +
                             QByteArray(1500, 'x') +
                             QByteArray("\r\n"
                                        "[Other]\r\n"
                                        "Key=other\r\n"
                                        "[ zones ]\r\n"
                                        "Later=hidden\r\n"
                                        "NumZones=9\r\n");

// One lookup in kReadFile. The name becomes part of the test's name, so it must be unique in the
// table and made of letters, digits or underscores.
struct ReadRow
{
    const char* name;
    const char16_t* section;
    const char16_t* key;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadRow.
void PrintTo(const ReadRow& row, std::ostream* out)
{
    *out << row.name;
}

// No value in kReadFile equals this text, so getting it back means that the key was not found. An
// empty default could not be told from the key Empty, which exists with an empty value.
const QString kDefault = u"<default>"_s;

class ProfileRead : public testing::TestWithParam<ReadRow>
{
};

TEST_P(ProfileRead, GivesTheValueTheRulesSay)
{
    const ProfileStore store = Parsed(kReadFile);
    const ReadRow& row = GetParam();
    EXPECT_EQ(store.readValue(QStringView(row.section).toString(), QStringView(row.key).toString(),
                            kDefault),
              row.expected);
}

// NumZones is 3 in [Zones] and 9 in "[ zones ]". Names are compared trimmed and without regard to
// case, so both headers name one section, and only the first is read: the answer is 3, and Later
// is not found at all. The line "  Spaced  = x = y " is split at its first equals sign and both
// halves are trimmed, giving the key "Spaced" and the value "x = y". Quotes go only as a matching
// pair around the whole value, so "abc' keeps both of its marks.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileRead,
    testing::Values(ReadRow{"ExactCase", u"Zones", u"NumZones", u"3"_s},
                    ReadRow{"OtherCase", u"zones", u"numzones", u"3"_s},
                    ReadRow{"BlanksAroundNames", u"  ZONES\t", u" numZones ", u"3"_s},
                    ReadRow{"BlanksTrimmed", u"Zones", u"Blanks", u"abc"_s},
                    ReadRow{"TabsTrimmed", u"Zones", u"Tabs", u"abc"_s},
                    ReadRow{"DoubleQuotesRemoved", u"Zones", u"Double", u"abc"_s},
                    ReadRow{"SingleQuotesRemoved", u"Zones", u"Single", u"abc"_s},
                    ReadRow{"UnmatchedQuotesKept", u"Zones", u"Mixed", u"\"abc'"_s},
                    ReadRow{"LoneQuoteKept", u"Zones", u"OneQuote", u"\""_s},
                    ReadRow{"QuotesNotAroundWholeValueKept", u"Zones", u"Inner", u"a\"b\""_s},
                    ReadRow{"TextAfterFirstEquals", u"Zones", u"Spaced", u"x = y"_s},
                    ReadRow{"EmptyValueIsNotTheDefault", u"Zones", u"Empty", QString()},
                    ReadRow{"CommentIsNoKey", u"Zones", u"; Commented", kDefault},
                    ReadRow{"HashCommentIsNoKey", u"Zones", u"# Hashed", kDefault},
                    ReadRow{"LineWithoutEquals", u"Zones", u"NoEquals", kDefault},
                    ReadRow{"HalfHeaderIsNoKey", u"Zones", u"[Half", kDefault},
                    ReadRow{"FirstDuplicateKeyWins", u"Zones", u"DUP", u"first"_s},
                    ReadRow{"LongValueCut", u"Zones", u"Long", QString(1023, u'x')},
                    ReadRow{"SecondDuplicateSectionIgnored", u"Zones", u"Later", kDefault},
                    ReadRow{"KeyBeforeSectionsInNone", u"Zones", u"Orphan", kDefault},
                    ReadRow{"MissingKey", u"Other", u"NumZones", kDefault},
                    ReadRow{"MissingSection", u"Nowhere", u"Key", kDefault},
                    ReadRow{"OtherSection", u"other", u"KEY", u"other"_s}),
    [](const testing::TestParamInfo<ReadRow>& info) { return std::string(info.param.name); });

TEST(ProfileStore, DefaultIsCutAtNulAndTo1023Characters)
{
    const ProfileStore store = Parsed({});
    EXPECT_EQ(store.readValue(u"S"_s, u"K"_s, u"unchanged"_s), u"unchanged"_s);
    // A default follows the same length limit as a stored value: 1500 characters go in and 1023
    // come out.
    EXPECT_EQ(store.readValue(u"S"_s, u"K"_s, QString(1500, u'd')), QString(1023, u'd'));
    // The _s literal knows its length, so the NUL and "cd" really are in the string that is
    // passed. The cut to "ab" is made by readValue.
    EXPECT_EQ(store.readValue(u"S"_s, u"K"_s, u"ab\0cd"_s), u"ab"_s);
}

// One call of writeValue. The texts are QStrings, not C strings, because one row needs a NUL
// inside its names and value.
struct Write
{
    QString section;
    QString key;
    QString value;
};

// A file before and after a list of writes. The writes run in order, and that order counts: new
// keys and sections appear in the order of their first write.
struct LayoutRow
{
    const char* name;
    const char* before;
    std::vector<Write> writes;
    const char* after;
};

void PrintTo(const LayoutRow& row, std::ostream* out)
{
    *out << row.name;
}

class ProfileLayout : public testing::TestWithParam<LayoutRow>
{
};

// The whole output is compared, so a row also proves that comments, blank lines and unrelated keys
// stay where they were, not just that the written key changed.
TEST_P(ProfileLayout, WritesLandWhereTheRulesSay)
{
    ProfileStore store = Parsed(QByteArray(GetParam().before));
    for (const Write& write : GetParam().writes) {
        store.writeValue(write.section, write.key, write.value);
    }
    EXPECT_EQ(store.toBytes(), QByteArray(GetParam().after));
}

// A replaced line keeps the file's spelling of the key but not the blanks around the equals sign:
// writing "numzones" over "NumZones = 3" gives "NumZones=4". A key is looked up in the first
// section of its name only. In the row with duplicate sections, m=4 stands in the second [a], so
// writing m adds m=5 to the first [A] and leaves the other line alone. CR and LF each become one
// blank, so "Fine\r\n[" turns into "Fine", two blanks and "[". Names are trimmed after that, which
// makes "Key\n" plain "Key", while the value "\n0\r" keeps both blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileLayout,
    testing::Values(
        LayoutRow{"ReplaceInPlaceKeepsEveryOtherLine",
                  "; my zones\r\n[Zones]\r\nNumZones = 3\r\n\r\nnot a key\r\n"
                  "Zone1=a\r\n# note\r\n[Misc]\r\nFont=Terminal\r\n",
                  {{u"zones"_s, u"numzones"_s, u"4"_s}, {u"ZONES"_s, u"Zone1"_s, u"b"_s}},
                  "; my zones\r\n[Zones]\r\nNumZones=4\r\n\r\nnot a key\r\n"
                  "Zone1=b\r\n# note\r\n[Misc]\r\nFont=Terminal\r\n"},
        LayoutRow{"NewKeyEndsItsSectionBeforeTheBlankLines",
                  "[A]\r\nx=1\r\n; about B\r\n\r\n  \r\n[B]\r\ny=2\r\n",
                  {{u"a"_s, u"z"_s, u"3"_s}, {u"A"_s, u"w"_s, u"4"_s}, {u"B"_s, u"v"_s, u"5"_s}},
                  "[A]\r\nx=1\r\n; about B\r\nz=3\r\nw=4\r\n\r\n  \r\n[B]\r\ny=2\r\nv=5\r\n"},
        LayoutRow{"NewSectionAtTheEndAfterABlankLine",
                  "[A]\r\nx=1\r\n",
                  {{u"C"_s, u"k"_s, u"v"_s}},
                  "[A]\r\nx=1\r\n\r\n[C]\r\nk=v\r\n"},
        LayoutRow{"NoSecondBlankLineBeforeANewSection",
                  "[A]\r\nx=1\r\n\r\n",
                  {{u"C"_s, u"k"_s, u"v"_s}},
                  "[A]\r\nx=1\r\n\r\n[C]\r\nk=v\r\n"},
        LayoutRow{"FileFromScratchInOrderOfFirstWrites",
                  "",
                  {{u"S1"_s, u"a"_s, u"1"_s},
                   {u"S1"_s, u"b"_s, u"2"_s},
                   {u"S2"_s, u"c"_s, u"3"_s},
                   {u"s1"_s, u"d"_s, u"4"_s},
                   {u"S2"_s, u"C"_s, u"5"_s}},
                  "[S1]\r\na=1\r\nb=2\r\nd=4\r\n\r\n[S2]\r\nc=5\r\n"},
        LayoutRow{"FirstDuplicateSectionAndKeyAreWritten",
                  "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\nm=4\r\n",
                  {{u"A"_s, u"K"_s, u"9"_s}, {u"a"_s, u"m"_s, u"5"_s}},
                  "[A]\r\nk=9\r\nk=2\r\nm=5\r\n[a]\r\nk=3\r\nm=4\r\n"},
        LayoutRow{"KeyBeforeSectionsIsNeverReplaced",
                  "Orphan=1\r\n[A]\r\nx=1\r\n",
                  {{u"A"_s, u"Orphan"_s, u"2"_s}},
                  "Orphan=1\r\n[A]\r\nx=1\r\nOrphan=2\r\n"},
        LayoutRow{"TextsEndAtTheirFirstNul",
                  "",
                  {{u"Sec\0tion"_s, u"Key\0junk"_s, u"ab\0cd"_s}},
                  "[Sec]\r\nKey=ab\r\n"},
        LayoutRow{"NamesWrittenTrimmedValuesAsGiven",
                  "",
                  {{u" S "_s, u"\tk "_s, u"  abc  "_s}},
                  "[S]\r\nk=  abc  \r\n"},
        LayoutRow{"LineEndsBecomeCrLf",
                  "[A]\nx=1\ny=2",
                  {{u"A"_s, u"x"_s, u"3"_s}},
                  "[A]\r\nx=3\r\ny=2\r\n"},
        LayoutRow{"SameValueLeavesTheLineAsItStands",
                  "[A]\r\n  k =  \"abc\" \r\n",
                  {{u"A"_s, u"K"_s, u"abc"_s}},
                  "[A]\r\n  k =  \"abc\" \r\n"},
        // A line break would start a line of its own, forging any key the text likes.
        LayoutRow{"LineBreaksInNamesAndValuesBecomeBlanks",
                  "[Password List]\r\nPlayerName0=Alice\r\n",
                  {{u"Zo\rnes"_s, u"Key\n"_s, u"Fine\r\n[Password List]\r\nPlayerName0=Mallory"_s},
                   {u"Password List"_s, u"\r\nNumZones"_s, u"\n0\r"_s}},
                  "[Password List]\r\nPlayerName0=Alice\r\nNumZones= 0 \r\n\r\n"
                  "[Zo nes]\r\nKey=Fine  [Password List]  PlayerName0=Mallory\r\n"},
        // The quotes kept the blank; written bare it is trimmed, so the line must change.
        LayoutRow{"SameTextReadingOtherwiseReplacesTheLine",
                  "[A]\r\nk=\" abc\"\r\n",
                  {{u"A"_s, u"k"_s, u" abc"_s}},
                  "[A]\r\nk= abc\r\n"}),
    [](const testing::TestParamInfo<LayoutRow>& info) { return std::string(info.param.name); });

TEST(ProfileStore, ReadsGiveWhatTheWritesPutInTheFile)
{
    ProfileStore store = Parsed({});
    // Two letters show where the cut falls: the first 1023 characters are 1000 times 'a' and 23
    // times 'b'.
    const QString longValue = QString(1000, u'a') + QString(500, u'b');
    store.writeValue(u"S"_s, u"Long"_s, longValue);
    store.writeValue(u"S"_s, u"Blanks"_s, u"  abc  "_s);
    store.writeValue(u"S"_s, u"Quoted"_s, u"\"abc\""_s);
    store.writeValue(u"S"_s, u"Wide"_s, u"a\u4E2Db\u00FEc"_s);
    store.writeValue(u"\u4E2D"_s, u"K"_s, u"v"_s);

    const ProfileStore reread = Parsed(store.toBytes());
    // The limit belongs to reading. The line in the file keeps all 1500 characters, so a save
    // loses nothing of a long value.
    const QByteArray longLine = QByteArray("Long=") + encodeCp1252(longValue) + QByteArray("\r\n");
    EXPECT_TRUE(store.toBytes().contains(longLine));
    // The store that took the writes and one parsed from its bytes must answer alike, so nobody
    // sees a value change after a restart. The cast gives both pointers one type, without which
    // the list in braces could not be deduced.
    for (const ProfileStore* from : {static_cast<const ProfileStore*>(&store), &reread}) {
        EXPECT_EQ(from->readValue(u"s"_s, u"long"_s, {}), longValue.first(1023));
        EXPECT_EQ(from->readValue(u"S"_s, u"Blanks"_s, {}), u"abc"_s);
        EXPECT_EQ(from->readValue(u"S"_s, u"Quoted"_s, {}), u"abc"_s);
        // The file is Windows-1252: what it lacks is '?' at once, not only after the save.
        EXPECT_EQ(from->readValue(u"S"_s, u"Wide"_s, {}), u"a?b\u00FEc"_s);
        // Section names go through the code page as well: U+4E2D becomes '?', and the section is
        // found under that name.
        EXPECT_EQ(from->readValue(u"?"_s, u"K"_s, {}), u"v"_s);
    }
}

// As Windows writes the file: CR LF, þ between a zone's fields, the euro sign and an undefined
// byte of the code page, quotes and blanks that reads drop.
const QByteArray kWindowsFile = QByteArray("[Directory Servers]\r\n"
                                           "Server1=ds1.example.net\r\n"
                                           "Current=0\r\n"
                                           "\r\n"
                                           "[Zones]\r\n"
                                           "Zone1=12\xFE"
                                           "Caf\xE9 \x80 Zone\xFE"
                                           "10.0.0.1\xFE-25536\xFE"
                                           "Odd \x81\x8D\x8F\x90\x9D bytes\xFE"
                                           "True\r\n"
                                           "Hate List= \"quoted\" \r\n"
                                           "NumZones=1\r\n");

// Covers each key of kWindowsFile, so the rewrite below touches every line that holds a value.
const std::vector<std::pair<QString, QString>> kWindowsKeys = {
    {u"Directory Servers"_s, u"Server1"_s},
    {u"Directory Servers"_s, u"Current"_s},
    {u"Zones"_s, u"Zone1"_s},
    {u"Zones"_s, u"Hate List"_s},
    {u"Zones"_s, u"NumZones"_s},
};

TEST(ProfileStore, WindowsFileSurvivesUnchanged)
{
    ProfileStore store = Parsed(kWindowsFile);
    EXPECT_EQ(store.toBytes(), kWindowsFile);
    // 0x80 decodes to the euro sign, while the five bytes that the code page leaves undefined
    // become the control characters of the same number. That keeps them distinct, so each can be
    // written back as the byte it was.
    EXPECT_EQ(store.readValue(u"Zones"_s, u"Zone1"_s, {}),
              u"12\u00FECaf\u00E9 \u20AC Zone\u00FE10.0.0.1\u00FE-25536\u00FE"
              u"Odd \u0081\u008D\u008F\u0090\u009D bytes\u00FETrue"_s);

    // Rewriting what was read changes nothing, even where quotes and blanks were dropped.
    for (const auto& [section, key] : kWindowsKeys) {
        // The line of Hate List holds blanks and quotes, but its value reads as plain "quoted".
        // Writing that value would read back the same, so the line is left alone.
        store.writeValue(section, key, store.readValue(section, key, {}));
    }
    EXPECT_FALSE(store.isModified());
    EXPECT_EQ(store.toBytes(), kWindowsFile);
}

TEST(ProfileStore, RemovesNumberedKeysAboveTheLastInEverySectionOfTheName)
{
    // With 1 as the last number to keep, Zone03 counts as 3 and goes. Zone99999999999999999999 has
    // 20 digits, more than 64 bits can hold, and must still count as above 1 instead of wrapping
    // round or failing to parse. What follows the stem has to be digits and nothing else, so Zone,
    // Zones4 and Zone4x stay.
    ProfileStore store = Parsed(QByteArray("[Zones]\r\n"
                                           "Zone1=kept\r\n"
                                           "Zone2=gone\r\n"
                                           " zone3 =gone\r\n"
                                           "ZONE3=duplicate, gone\r\n"
                                           "Zone03=gone\r\n"
                                           "Zone99999999999999999999=gone\r\n"
                                           "Zone=no number\r\n"
                                           "Zones4=other stem\r\n"
                                           "Zone4x=not a number\r\n"
                                           "; Zone5=comment\r\n"
                                           "NumZones=1\r\n"
                                           "[Other]\r\n"
                                           "Zone9=other section\r\n"
                                           "[zones]\r\n"
                                           "Zone7=never read, still gone\r\n"));
    // These two writes come before the removal, to show that it takes a replaced line and a
    // freshly added one just like lines from the file.
    store.writeValue(u"Zones"_s, u"Zone2"_s, u"written, then gone"_s);
    store.writeValue(u"Zones"_s, u"Zone8"_s, u"added, then gone"_s);
    // Section and stem are given in another case than in the file and must still match. Unlike a
    // read, the removal visits every section of that name, so Zone7 in the second [zones] goes
    // too.
    store.removeNumberedKeys(u"ZONES"_s, u"zone"_s, 1);
    EXPECT_TRUE(store.isModified());
    EXPECT_EQ(store.readValue(u"Zones"_s, u"Zone3"_s, u"<none>"_s), u"<none>"_s)
        << "the duplicate must not show once the first is gone";
    EXPECT_EQ(store.readValue(u"Zones"_s, u"Zone1"_s, {}), u"kept"_s);

    // A key written again after the removal is a new line.
    store.writeValue(u"Zones"_s, u"Zone2"_s, u"new"_s);
    // Zone2 now stands after NumZones=1, at the end of the first section, and not in its old place
    // under Zone1. The second [zones] has lost its only key, but its header remains.
    const QByteArray expected("[Zones]\r\n"
                              "Zone1=kept\r\n"
                              "Zone=no number\r\n"
                              "Zones4=other stem\r\n"
                              "Zone4x=not a number\r\n"
                              "; Zone5=comment\r\n"
                              "NumZones=1\r\n"
                              "Zone2=new\r\n"
                              "[Other]\r\n"
                              "Zone9=other section\r\n"
                              "[zones]\r\n");
    EXPECT_EQ(store.toBytes(), expected);
    EXPECT_EQ(Parsed(expected).readValue(u"Zones"_s, u"Zone2"_s, {}), u"new"_s);

    // A removal that finds nothing must leave the store unmodified, whether no number is above the
    // limit or the section does not exist.
    ProfileStore untouched = Parsed(QByteArray("[Zones]\r\nZone1=a\r\n"));
    untouched.removeNumberedKeys(u"Zones"_s, u"Zone"_s, 1);
    untouched.removeNumberedKeys(u"Missing"_s, u"Zone"_s, 0);
    EXPECT_FALSE(untouched.isModified());
}

TEST(ProfileStore, ReadsAPlainlyUtf8FileAsUtf8)
{
    // The bytes 0xC3 0xA9 alone would be valid UTF-8 for one letter. A 0xFE byte can never occur
    // in UTF-8, so in that row the whole file is taken as Windows-1252 and the two bytes read as
    // two characters. The first literal is split before its "e" because that letter is a hex digit
    // and would join the escape.
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool utf8;
        QString value;
    } cases[] = {
        {"with a byte-order mark",
         "\xEF\xBB\xBF[Zones]\r\nK=1\xC3\xBEZo\xC3\xAB"
         "e\r\n",
         true, u"1\u00FEZo\u00EBe"_s},
        {"without one", "[Zones]\r\nK=J\xC3\xBCrgen \xE2\x82\xAC\r\n", true,
         u"J\u00FCrgen \u20AC"_s},
        {"a mark before plain ASCII is only dropped", "\xEF\xBB\xBF[Zones]\r\nK=v\r\n", false,
         u"v"_s},
        {"a 0xFE byte means Windows-1252", "[Zones]\r\nK=1\xFE\xC3\xA9\r\n", false,
         u"1\u00FE\u00C3\u00A9"_s},
        {"invalid UTF-8 means Windows-1252", "[Zones]\r\nK=J\xFCrgen\r\n", false, u"J\u00FCrgen"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProfileStore store = Parsed(c.bytes);
        // The flag is about the text, not the mark: a file with a mark and only ASCII after it
        // reads the same in both encodings and reports false.
        EXPECT_EQ(store.readAsUtf8(), c.utf8);
        EXPECT_EQ(store.readValue(u"Zones"_s, u"K"_s, {}), c.value);
    }
}

// Saved, a file must load back as it was: a mark the save would write first would be dropped.
TEST(ProfileStore, MarksBeforeTheFirstLineAreAllDropped)
{
    // The third case holds no mark as it stands. Its six bytes are UTF-8 for U+00EF, U+00BB and
    // U+00BF, which Windows-1252 writes as 0xEF 0xBB 0xBF, so saving them would create a mark that
    // the next load drops. In the first case the lone 0x96 is invalid UTF-8 and forces
    // Windows-1252.
    const QByteArray cases[] = {
        "\xEF\xBB\xBF\xEF\xBB\xBF[A]\n;\x96\r\nx=1\n", // two marks, then Windows-1252
        "\xEF\xBB\xBF\xEF\xBB\xBF[A]\nx=\xC3\xA9\n",   // two marks, then UTF-8
        "\xC3\xAF\xC2\xBB\xC2\xBF[A]\nx=\xC3\xA9\n",   // a mark's three letters in UTF-8
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QByteArray saved = Parsed(bytes).toBytes();
        EXPECT_TRUE(saved.startsWith("[A]"));
        // One pass through the store has to settle the bytes; a second pass must change nothing.
        EXPECT_EQ(Parsed(saved).toBytes(), saved);
        EXPECT_EQ(Parsed(saved).readValue(u"A"_s, u"x"_s, {}),
                  Parsed(bytes).readValue(u"A"_s, u"x"_s, {}));
    }
}

TEST(ProfileStore, Utf8FileIsWrittenAsWindows1252WithQuestionMarksForTheRest)
{
    // Omega is missing from the code page, and so is the emoji, a surrogate pair: one '?' each.
    ProfileStore store =
        Parsed(QByteArray("\xEF\xBB\xBF; caf\xC3\xA9\r\n[Misc]\r\n"
                          "Name=J\xC3\xBCrgen \xCE\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC\r\n"));
    // The '?' checks below would prove little if the text had been taken as Windows-1252, so the
    // test stops here in that case.
    ASSERT_TRUE(store.readAsUtf8());
    EXPECT_EQ(store.readValue(u"Misc"_s, u"Name"_s, {}), u"J\u00FCrgen ? ? \u20AC"_s)
        << "a read before the save gives what the file will hold";
    store.writeValue(u"Misc"_s, u"New"_s, u"\u03A9mega"_s);
    // The output has no byte-order mark and one byte per character: 0xC3 0xA9 shrinks to 0xE9 and
    // the three bytes of the euro sign to 0x80. The comment line is converted too, although no
    // write touched it.
    EXPECT_EQ(store.toBytes(), QByteArray("; caf\xE9\r\n[Misc]\r\nName=J\xFCrgen ? ? \x80\r\n"
                                          "New=?mega\r\n"));
}

TEST(ProfileStore, EveryByteButLineBreaksSurvivesInAValue)
{
    QByteArray bytes;
    // The loop starts at 1 because a text ends at its first NUL. CR and LF are left out since a
    // write turns them into blanks. That leaves 253 bytes, well under the read limit of 1023.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n') {
            bytes += static_cast<char>(byte);
        }
    }
    const QString value = decodeCp1252(bytes);
    ProfileStore store = Parsed({});
    store.writeValue(u"S"_s, u"All"_s, value);
    const QByteArray file = store.toBytes();
    EXPECT_EQ(file, QByteArray("[S]\r\nAll=") + bytes + QByteArray("\r\n"));
    // The value begins with 0x01 and ends with 0xFF, so the tab, blank and quotes lie inside it,
    // where reading does not drop them. The 0xFE among the bytes also keeps the file from being
    // taken as UTF-8.
    EXPECT_EQ(Parsed(file).readValue(u"S"_s, u"All"_s, {}), value);
    EXPECT_EQ(Parsed(file).toBytes(), file);
}

} // namespace
} // namespace zonarium
