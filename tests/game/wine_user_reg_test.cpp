/*
 * Tests reading and editing Wine's user.reg at two levels: UserRegText works on bytes in memory,
 * WineUserReg on a file in a temporary folder. The text tests change a sample with set and compare
 * bytes() with an expectation built separately or parse those bytes again, so the written text is
 * checked and not just the object's state. Now, NowHeader and NowTime describe one instant and
 * must change together. The file tests cover what can happen between calls: a file missing,
 * rewritten, removed or unreadable.
 */
#include "game/WineUserReg.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

// A user.reg as Wine writes it, with one raw UTF-8 line as an editor might leave it.
const QByteArray WineFile =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Control Panel\\\\Desktop] 1703683200\n"
    "#time=1da38c764b3c000\n"
    "\"DragFullWindows\"=\"0\"\n"
    "\"UserPreferencesMask\"=hex:10,00,02,80,10,00,00,00,00,01,02,03,04,05,06,07,08,\\\n"
    "  09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,\\\n"
    "  22,23,24\n"
    "\"WheelScrollLines\"=\"3\"\n"
    "\n"
    "[Software\\\\Virgin\\\\SubSpace] 1703683300\n"
    "#time=1da38c76a5a6880\n"
    "@=\"default text\"\n"
    "\"Flags\"=dword:0000002a\n"
    "\"Path\"=\"C:\\\\Program Files\\\\SubSpace\\\\\"\n"
    "\"Quote\"=\"say \\\"hi\\\"\\n\\tand \\x20ac5\"\n"
    "\"Expand\"=str(2):\"%USERPROFILE%\\\\SubSpace\"\n"
    "\"Multi\"=str(7):\"one\\0two\\0\"\n"
    "\"Raw\"=hex(1):4e,00,61,00,6d,00,65,00\n"
    "\"Nothing\"=hex(0):\n"
    "\"Utf8\"=\"J\xc3\xbcrgen\"\n"
    "\"Octal\"=\"a\\0012\\001\"\n"
    "\n"
    "[Software\\\\Virgin\\\\SubSpace\\\\Dialog] 1703683400\n"
    "#time=1da38c770010100\n"
    "\"PlayerName\"=\"Name\"\n"
    "\"Password\"=\"secret\"\n"
    "\n"
    "[Software\\\\Wine\\\\Fonts\\\\Replacements] 1703683500\n"
    "#time=1da38c775a7b980\n"
    "\"MS Shell Dlg\"=\"Tahoma\"\n";

const QDateTime Now = QDateTime::fromSecsSinceEpoch(1704067200);
const QByteArray NowHeader = " 1704067200";
// The same instant as NowHeader in hex, counted in 100 ns steps since 1601: (1704067200 +
// 11644473600) * 10000000 = 133485408000000000 = 0x1da3c457689c000.
const QByteArray NowTime = "#time=1da3c457689c000";

QList<QByteArray> Lines(const QByteArray& bytes)
{
    return bytes.split('\n');
}

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (const int byte : bytes) {
        out += static_cast<char>(byte);
    }
    return out;
}

TEST(UserRegText, ReadsEveryFormWineWrites)
{
    const UserRegText text(WineFile);
    struct Row
    {
        QString key;
        QString name;
        qint32 type;
        QByteArray data;
    };
    const QString subSpace = u"Software\\Virgin\\SubSpace"_s;
    // Quoted strings come back in the ANSI code page with a NUL added; the text of Multi already
    // ends in one, so its 9 bytes end in two. In Quote, \x takes up to four hex digits, so \x20ac5
    // is the euro sign, byte 0x80, and then a 5. Its C++ literal is split because \x80 would
    // otherwise take in the 5. In Octal, \0012 is byte 1 and then a 2.
    const Row rows[] = {
        {u"Control Panel\\Desktop"_s, u"DragFullWindows"_s, REG_SZ, QByteArray("0\0", 2)},
        {u"Control Panel\\Desktop"_s, u"UserPreferencesMask"_s, REG_BINARY,
         Bytes({0x10, 0,  2,  0x80, 0x10, 0,  0,  0,  0,  1,  2,    3,    4,    5,    6,
                7,    8,  9,  10,   11,   12, 13, 14, 15, 16, 17,   18,   19,   20,   21,
                22,   23, 24, 25,   26,   27, 28, 29, 30, 31, 0x20, 0x21, 0x22, 0x23, 0x24})},
        {subSpace, QString(), REG_SZ, QByteArray("default text\0", 13)},
        {subSpace, u"Flags"_s, REG_DWORD, Bytes({42, 0, 0, 0})},
        {subSpace, u"Path"_s, REG_SZ, QByteArray("C:\\Program Files\\SubSpace\\\0", 27)},
        {subSpace, u"Quote"_s, REG_SZ,
         QByteArray("say \"hi\"\n\tand \x80"
                    "5\0",
                    17)},
        {subSpace, u"Expand"_s, REG_EXPAND_SZ, QByteArray("%USERPROFILE%\\SubSpace\0", 23)},
        {subSpace, u"Multi"_s, REG_MULTI_SZ, QByteArray("one\0two\0\0", 9)},
        // Wine's own form of a string without its NUL: UTF-16 bytes, handed out as ANSI.
        {subSpace, u"Raw"_s, REG_SZ, "Name"},
        {subSpace, u"Nothing"_s, 0, QByteArray()},
        {subSpace, u"Utf8"_s, REG_SZ, QByteArray("J\xfcrgen\0", 7)},
        {subSpace, u"Octal"_s, REG_SZ,
         QByteArray("a\001"
                    "2\001\0",
                    5)},
        {u"software\\VIRGIN\\subspace\\dialog"_s, u"PLAYERNAME"_s, REG_SZ, QByteArray("Name\0", 5)},
        {u"\\Software\\\\Wine\\Fonts\\Replacements\\"_s, u"ms shell dlg"_s, REG_SZ,
         QByteArray("Tahoma\0", 7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        qint32 type = -1;
        QByteArray data;
        // The last two rows need a lookup that ignores case, and extra backslashes inside the key
        // or at either end.
        ASSERT_TRUE(text.query(row.key, row.name, type, data));
        EXPECT_EQ(type, row.type);
        EXPECT_EQ(data, row.data);
    }
    // These must miss: an absent name, a parent key without a section of its own, and a path below
    // a real key. Matching part of a key would break the last two.
    qint32 type = -1;
    QByteArray data;
    EXPECT_FALSE(text.query(subSpace, u"Missing"_s, type, data));
    EXPECT_FALSE(text.query(u"Software\\Virgin"_s, u"Flags"_s, type, data));
    EXPECT_FALSE(text.query(u"Control Panel\\Desktop\\More"_s, u"DragFullWindows"_s, type, data));
}

// Only the value's lines and its key's two time stamp lines may differ.
TEST(UserRegText, ChangingOneValueKeepsEveryOtherByte)
{
    struct Row
    {
        QString key;
        QString name;
        qint32 type;
        QByteArray data;
        int headerLine;
        QByteArray before; // the value's old lines, joined
        QByteArray after;
    };
    const qsizetype maskStart = WineFile.indexOf("\"UserPreferencesMask\"");
    const QByteArray maskLines = WineFile.mid(maskStart, WineFile.indexOf("\n\"Wheel") - maskStart);
    // Data without a NUL is still written in quotes, and byte 0xfc becomes \xfc. Flags stores its
    // lowest byte first, so 1, 2, 3, 4 is written as 04030201. The mask shrinks from three lines
    // to one, so its old continuation lines must go too.
    const Row rows[] = {
        {u"Software\\Virgin\\SubSpace\\Dialog"_s, u"PlayerName"_s, REG_SZ, "J\xfcrgen", 26,
         "\"PlayerName\"=\"Name\"", "\"PlayerName\"=\"J\\xfcrgen\""},
        {u"Software\\Virgin\\SubSpace"_s, QString(), REG_SZ, QByteArray("x\0", 2), 13,
         "@=\"default text\"", "@=\"x\""},
        {u"Software\\Virgin\\SubSpace"_s, u"Flags"_s, REG_DWORD, Bytes({1, 2, 3, 4}), 13,
         "\"Flags\"=dword:0000002a", "\"Flags\"=dword:04030201"},
        {u"Control Panel\\Desktop"_s, u"UserPreferencesMask"_s, REG_BINARY, Bytes({1, 2}), 5,
         maskLines, "\"UserPreferencesMask\"=hex:01,02"},
    };
    const QList<QByteArray> oldLines = Lines(WineFile);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.after.toStdString());
        ASSERT_EQ(oldLines[row.headerLine].left(1), "[");
        UserRegText text(WineFile);
        ASSERT_TRUE(text.set(row.key, row.name, row.type, row.data, Now));
        const QByteArray changed = text.bytes();

        QByteArray expected = WineFile;
        expected.replace(row.before, row.after);
        QList<QByteArray> expectedLines = Lines(expected);
        // The index still fits after the replacement because a value's lines stand below its
        // header. The text up to the closing bracket stays; the old seconds after it are replaced.
        QByteArray& header = expectedLines[row.headerLine];
        header = header.left(header.indexOf(']') + 1) + NowHeader;
        expectedLines[row.headerLine + 1] = NowTime;
        EXPECT_EQ(Lines(changed), expectedLines);

        qint32 type = -1;
        QByteArray data;
        ASSERT_TRUE(UserRegText(changed).query(row.key, row.name, type, data));
        EXPECT_EQ(type, row.type);
        // A quoted string does not record whether its data ended in a NUL, and reading adds one:
        // J\xfcrgen goes in as 6 bytes and comes back as 7.
        EXPECT_EQ(data, row.type == REG_SZ && !row.data.endsWith('\0') ? QByteArray(row.data + '\0')
                                                                       : row.data);
    }

    // Written back, the long value's lines come out exactly as Wine wrapped them.
    UserRegText text(WineFile);
    qint32 type = -1;
    QByteArray mask;
    ASSERT_TRUE(text.query(u"Control Panel\\Desktop"_s, u"UserPreferencesMask"_s, type, mask));
    // Setting the mask to what it already is would change nothing and return false. Making it one
    // byte first forces the second set to wrap the lines anew.
    ASSERT_TRUE(text.set(u"Control Panel\\Desktop"_s, u"UserPreferencesMask"_s, type, "x", Now));
    ASSERT_TRUE(text.set(u"Control Panel\\Desktop"_s, u"UserPreferencesMask"_s, type, mask, Now));
    EXPECT_TRUE(text.bytes().contains(maskLines));
}

TEST(UserRegText, NewValueJoinsTheEndOfItsKey)
{
    UserRegText text(WineFile);
    // The key is found despite its case, and its header keeps its spelling. Empty data is written
    // as hex(1): because a quoted empty string would read back as one NUL byte. The new line goes
    // before the blank line that ends the section.
    ASSERT_TRUE(text.set(u"control panel\\desktop"_s, u"Wallpaper"_s, REG_SZ, "", Now));
    QByteArray expected = WineFile;
    expected.replace("\"WheelScrollLines\"=\"3\"\n",
                     "\"WheelScrollLines\"=\"3\"\n\"Wallpaper\"=hex(1):\n");
    expected.replace("[Control Panel\\\\Desktop] 1703683200\n#time=1da38c764b3c000",
                     QByteArray("[Control Panel\\\\Desktop]" + NowHeader + '\n' + NowTime));
    EXPECT_EQ(text.bytes(), expected);
}

// Wine keeps the last of repeated keys and values; a change goes to that one.
TEST(UserRegText, LastDefinitionWins)
{
    // Key A has three sections here, the last of them empty. A reader that looked just in the last
    // would miss V, and one that stopped at the first would not find "three".
    const QByteArray file = "WINE REGISTRY Version 2\n\n[A] 1\n\"V\"=\"one\"\n\"V\"=\"two\"\n"
                            "\n[B] 1\n\"W\"=\"x\"\n\n[a] 1\n\"v\"=\"three\"\n\n[a] 1\n";
    UserRegText text(file);
    qint32 type = 0;
    QByteArray data;
    ASSERT_TRUE(text.query(u"A"_s, u"V"_s, type, data));
    EXPECT_EQ(data, QByteArray("three\0", 6));
    // V changes where its last definition stands, and that section's header alone gets the new
    // time. It has no #time line, and none is added.
    ASSERT_TRUE(text.set(u"A"_s, u"V"_s, REG_SZ, "four", Now));
    EXPECT_EQ(text.bytes(),
              QByteArray(file).replace("[a] 1\n\"v\"=\"three\"",
                                       QByteArray("[a]" + NowHeader + "\n\"v\"=\"four\"")));
    ASSERT_TRUE(text.set(u"A"_s, u"New"_s, REG_SZ, "five", Now));
    EXPECT_TRUE(text.bytes().endsWith(QByteArray("\n[a]" + NowHeader + "\n\"New\"=\"five\"\n")));
}

// Wine would read a line after the backslash as more of the cut-off hex value.
TEST(UserRegText, NewValueAfterAnUnfinishedHexValueStaysItsOwn)
{
    UserRegText text("[A] 1\n\"Cut\"=hex:41,\\ junk");
    ASSERT_TRUE(text.set(u"A"_s, u"New"_s, REG_BINARY, "x", Now));
    qint32 type = 0;
    QByteArray data;
    // Parsing the bytes afresh matters: the object that made the change could know the value even
    // if its text were wrong.
    ASSERT_TRUE(UserRegText(text.bytes()).query(u"A"_s, u"New"_s, type, data));
    EXPECT_EQ(data, "x");
}

// Each pair is written and read back exactly, whatever characters it holds.
TEST(UserRegText, WrittenNamesAndDataReadBack)
{
    struct Row
    {
        QString key;
        QString name;
        qint32 type;
        QByteArray data;
    };
    // Keys and names hold characters that the format itself uses: brackets, quotes, backslashes,
    // line breaks and a NUL. The string data ends in a NUL, so reading adds none. Short has 2
    // bytes, which the eight digits of a dword could not tell from 4, and 0x12345 is not a
    // standard type; both must still keep their type and size.
    const Row rows[] = {
        {u"K[1]\\x\"y\""_s, u"a\"b\\c]"_s, REG_SZ,
         QByteArray("line\r\nnext\ttab\x1b\x7f\x80\xff") + '\0'},
        {u"Caf\u00E9\\\u20AC"_s, u"\u00FCber\n"_s, REG_EXPAND_SZ, QByteArray("a\0b\0", 4)},
        {u"Nul\\Key"_s, u"x\u0000y"_s, REG_MULTI_SZ, QByteArray("\0\0", 2)},
        {u"Hex"_s, u"Long"_s, REG_BINARY, QByteArray(300, '\xab')},
        {u"Hex"_s, u"Odd"_s, 0x12345, "\x01"},
        {u"Dword"_s, u"Short"_s, REG_DWORD, "\x01\x02"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        UserRegText text(WineFile);
        ASSERT_TRUE(text.set(row.key, row.name, row.type, row.data, Now));
        for (const QByteArray& line : Lines(text.bytes())) {
            // This holds for the sample's wrapped lines too: a continued line of 25 bytes takes 2
            // + 25 * 3 + 1 = 78 characters, and one more byte would make 81.
            EXPECT_LE(line.size(), 80);
        }
        qint32 type = -1;
        QByteArray data;
        ASSERT_TRUE(UserRegText(text.bytes()).query(row.key, row.name, type, data));
        EXPECT_EQ(type, row.type);
        EXPECT_EQ(data, row.data);
        EXPECT_FALSE(text.set(row.key, row.name, row.type, row.data, Now));
    }
}

TEST(UserRegText, KeepsWindowsLineBreaksOfAChangedValue)
{
    // V runs over two lines. The CR after its backslash must not hide the continuation, or the
    // line with 02 would be left behind after the change.
    const QByteArray file = "WINE REGISTRY Version 2\r\n\r\n[A] 1\r\n#time=1\r\n"
                            "\"V\"=hex:01,\\\r\n  02\r\n\"W\"=\"x\"\r\n";
    UserRegText text(file);
    ASSERT_TRUE(text.set(u"A"_s, u"V"_s, REG_SZ, "y", Now));
    EXPECT_EQ(text.bytes(), QByteArray("WINE REGISTRY Version 2\r\n\r\n[A]" + NowHeader + "\r\n" +
                                       NowTime + "\r\n\"V\"=\"y\"\r\n\"W\"=\"x\"\r\n"));
}

TEST(WineUserReg, CreatesAMissingPrefixOnWrite)
{
    test::TempFolder folder;
    const QString path = folder.file(u"new/prefix/user.reg"_s);
    WineUserReg store(path, [] { return Now; });
    qint32 type = 0;
    QByteArray data;
    EXPECT_FALSE(store.query(u"A"_s, u"V"_s, type, data));
    EXPECT_FALSE(QDir(folder.file(u"new"_s)).exists());

    // The first write creates both folders and the file. The new section is for A\B itself; its
    // parent A gets none.
    ASSERT_TRUE(store.set(u"A\\B"_s, u"V"_s, REG_SZ, "x"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("WINE REGISTRY Version 2\n"
                                         ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
                                         "\n[A\\\\B]" +
                                         NowHeader + '\n' + NowTime + "\n\"V\"=\"x\"\n"));
}

TEST(WineUserReg, SeesEveryChangeMadeByOthersBetweenCalls)
{
    // The store keeps its parse between calls; the game and Wine write the file too.
    test::TempFolder folder;
    const QString path = folder.file(u"user.reg"_s);
    // Rewrites the file in place behind the store's back. The QFile closes when the call ends, so
    // the bytes are there for the next query. A failed ASSERT_TRUE leaves this lambda, not the
    // test.
    const auto writeValue = [&path](const QByteArray& value) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("WINE REGISTRY Version 2\n\n[A] 1\n\"V\"=\"" + value + "\"\n");
    };
    WineUserReg store(path, [] { return Now; });
    qint32 type = 0;
    QByteArray data;
    writeValue("one");
    ASSERT_TRUE(store.query(u"A"_s, u"V"_s, type, data));
    EXPECT_EQ(data, QByteArray("one", 4));

    writeValue("two"); // same size, same inode
    ASSERT_TRUE(store.query(u"A"_s, u"V"_s, type, data));
    EXPECT_EQ(data, QByteArray("two", 4));

    // The store has now written W itself. The next query must still forget it, since the file then
    // no longer holds it.
    ASSERT_TRUE(store.set(u"A"_s, u"W"_s, REG_SZ, "mine"));
    writeValue("three");
    ASSERT_TRUE(store.query(u"A"_s, u"V"_s, type, data));
    EXPECT_EQ(data, QByteArray("three", 6));
    EXPECT_FALSE(store.query(u"A"_s, u"W"_s, type, data)) << "the other writer dropped it";

    QFile::remove(path);
    EXPECT_FALSE(store.query(u"A"_s, u"V"_s, type, data));
}

TEST(WineUserReg, ReplacesTheFileKeepingItsPermissions)
{
    test::TempFolder folder;
    const QString path = folder.file(u"user.reg"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WineFile);
    }
    // Owner bits alone, so a replacement given wider permissions would show. In Qt's flags they
    // are 0x4000 and 0x2000; the mask 0x7077 below leaves out the 0x0700 bits.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    WineUserReg store(path);
    ASSERT_TRUE(store.set(u"A"_s, u"V"_s, REG_SZ, "x"));
    // The owner, group and other bits; the "user" bits depend on who runs the test.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, permissions);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"user.reg"_s});
    qint32 type = 0;
    QByteArray data;
    // Read fresh on every call: a change by someone else is seen at once.
    ASSERT_TRUE(store.query(u"A"_s, u"V"_s, type, data));
    QFile(path).remove();
    EXPECT_FALSE(store.query(u"A"_s, u"V"_s, type, data));
}

TEST(WineUserReg, AnUnreadableFileIsNeverReplaced)
{
    test::TempFolder folder;
    const QString path = folder.file(u"user.reg"_s);
    // Makes user.reg a folder, which exists but cannot be opened as a file. Unlike cleared
    // permission bits, this also works when the tests run as root.
    ASSERT_TRUE(QDir().mkpath(path + u"/inside"_s));
    WineUserReg store(path);
    qint32 type = 0;
    QByteArray data;
    EXPECT_FALSE(store.query(u"A"_s, u"V"_s, type, data));
    // A file that exists but cannot be read must not be taken for a missing one, which set would
    // create.
    EXPECT_FALSE(store.set(u"A"_s, u"V"_s, REG_SZ, "x"));
    EXPECT_FALSE(store.createKey(u"A"_s));
    EXPECT_TRUE(QDir(path + u"/inside"_s).exists());
}

} // namespace
} // namespace zonarium
