/*
 * Checks reading and writing of registry values kept in Wine's user.reg text file. The fixture's
 * set and get pass a key under the current user's root to setRegistryValue and getRegistryValue,
 * with a WineUserReg store on a file in a temporary folder. Results are checked from both ends:
 * what get returns, and the exact bytes in the file or in the store's own query. The file exists
 * only once a test writes it or a set creates it. The last test goes through the environment
 * variables that choose the prefix.
 */
#include "game/Registry.h"

#include "core/Cp1252.h"
#include "game/WineUserReg.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <limits>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

// One backslash between the parts once C++ has read the literal. The file doubles them, so the
// literals for file contents need four.
const QString DialogKey = u"Software\\Virgin\\SubSpace\\Dialog"_s;

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the tests.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this one: the failure is recorded, but the
// calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps NULs inside the text, so tests can see whether a terminator came back. A value of another
// type gives a string that shows up plainly in a failure.
std::string Text(const RegistryValue& value)
{
    const auto* text = std::get_if<QString>(&value);
    return text != nullptr ? text->toStdString() : std::string("<not a text>");
}

// The game's prefix in a temporary folder, with a fixed clock for the key time stamps.
class RegistryTest : public ::testing::Test
{
protected:
    // The folder is not created by the fixture itself, so a test can start without a prefix.
    QString prefix() const { return m_folder.file(u"prefix"_s); }
    QString userReg() const { return prefix() + u"/user.reg"_s; }

    void writeUserReg(const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(prefix()));
        writeAll(userReg(), bytes);
    }

    qint32 set(const QString& name, const RegistryValue& value, qint32 type,
               const QString& key = DialogKey)
    {
        return setRegistryValue(m_store, HKEY_CURRENT_USER_ROOT, key, name, value, type);
    }

    qint32 get(const QString& name, qint32& type, RegistryValue& value,
               const QString& key = DialogKey)
    {
        return getRegistryValue(m_store, HKEY_CURRENT_USER_ROOT, key, name, type, value);
    }

    test::TempFolder m_folder;
    // Must stand after m_folder, since userReg() uses that member while the store is being built.
    // The fixed 1704067200 seconds appear in the header of a newly written key, and again as
    // #time=1da3c457689c000, the same moment in the 100-nanosecond units of a Windows file time.
    WineUserReg m_store{userReg(), [] { return QDateTime::fromSecsSinceEpoch(1704067200); }};
};

// The key's time stamp differs from the fixture's clock, so a rewritten key shows in the bytes.
// Chat, Channels and Blob carry the types 2, 7 and 11, which getRegistryValue reports without
// converting.
const QByteArray DialogFile = "WINE REGISTRY Version 2\n"
                              ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
                              "\n#arch=win32\n"
                              "\n[Software\\\\Virgin\\\\SubSpace\\\\Dialog] 1703683200\n"
                              "#time=1da38c764b3c000\n"
                              "\"PlayerName\"=\"Name\"\n"
                              "\"Chat\"=str(2):\"%a%\"\n"
                              "\"Channels\"=str(7):\"one\\0two\\0\"\n"
                              "\"Blob\"=hex(b):01,02,03,04,05,06,07,08\n";

TEST_F(RegistryTest, MissingValueReadsEmptyAndWritesNothing)
{
    struct Row
    {
        const char* what;
        QByteArray file; // empty: no prefix at all
        QString key;
        QString name;
    };
    // The last row asks for the parent of the stored key: it is there by implication but must not
    // offer its child's values.
    const Row rows[] = {
        {"no prefix", {}, DialogKey, u"PlayerName"_s},
        {"missing key", DialogFile, u"Software\\Virgin\\Other"_s, u"PlayerName"_s},
        {"missing value", DialogFile, DialogKey, u"Password"_s},
        {"key above the value's key", DialogFile, u"Software\\Virgin\\SubSpace"_s, u"PlayerName"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts without a prefix, so leftovers of the row before cannot hide a folder or
        // file made by the read.
        QDir(prefix()).removeRecursively();
        if (!row.file.isEmpty()) {
            writeUserReg(row.file);
        }
        // No value in the file has type 99. A failed read empties the value but leaves the type
        // alone.
        qint32 type = 99;
        RegistryValue value = u"old"_s;
        EXPECT_EQ(get(row.name, type, value, row.key), ERROR_FILE_NOT_FOUND);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(value));
        EXPECT_EQ(type, 99);
        // A read must not create the folder; it is there only if the row put a file in it.
        EXPECT_EQ(QDir(prefix()).exists(), !row.file.isEmpty());
        EXPECT_EQ(ReadAll(userReg()), row.file);
    }
}

TEST_F(RegistryTest, WritingUnderAMissingKeyCreatesItAndTheValue)
{
    writeUserReg(DialogFile);
    const QString key = u"Software\\Virgin\\SubSpace\\Chat"_s;
    EXPECT_EQ(set(u"Channels"_s, u"alpha;beta"_s, REG_SZ, key), ERROR_SUCCESS);

    // The old contents stay byte for byte, and the new key follows after a blank line with the
    // time of the fixture's clock.
    EXPECT_EQ(ReadAll(userReg()),
              QByteArray(DialogFile + "\n[Software\\\\Virgin\\\\SubSpace\\\\Chat] "
                                      "1704067200\n#time=1da3c457689c000\n"
                                      "\"Channels\"=\"alpha;beta\"\n"));
    qint32 type = 0;
    RegistryValue value;
    EXPECT_EQ(get(u"Channels"_s, type, value, key), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Windows counts the NUL the caller left out, so it comes back with the text.
    EXPECT_EQ(Text(value), std::string("alpha;beta\0", 11));
}

TEST_F(RegistryTest, EmptyTextIsStoredAsZeroBytes)
{
    // No file was written beforehand, so this call also has to create the prefix folder and
    // user.reg.
    EXPECT_EQ(set(u"Password"_s, QString(), REG_SZ), ERROR_SUCCESS);
    qint32 type = 0;
    QByteArray data = "x";
    // Asks the store directly, since get would not tell zero stored bytes from a conversion that
    // dropped some. The "x" shows that the old contents of the variable are replaced.
    ASSERT_TRUE(m_store.query(DialogKey, u"Password"_s, type, data));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(ReadAll(userReg()).endsWith("\n\"Password\"=hex(1):\n"));

    RegistryValue value = u"old"_s;
    EXPECT_EQ(get(u"Password"_s, type, value), ERROR_SUCCESS);
    // No terminator was stored, so none comes back, unlike with longer texts.
    EXPECT_EQ(Text(value), "");
}

TEST_F(RegistryTest, TextReadWithItsNulIsWrittenBackUnchanged)
{
    writeUserReg(DialogFile);
    qint32 type = 0;
    RegistryValue value;
    EXPECT_EQ(get(u"PlayerName"_s, type, value), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(Text(value), std::string("Name\0", 5));

    // The value already ends in its NUL, and a second one must not be added: "Name" stays at five
    // bytes.
    EXPECT_EQ(set(u"PlayerName"_s, value, REG_SZ), ERROR_SUCCESS);
    QByteArray data;
    ASSERT_TRUE(m_store.query(DialogKey, u"PlayerName"_s, type, data));
    EXPECT_EQ(data, QByteArray("Name\0", 5));
    // Not even the key's time stamp changes.
    EXPECT_EQ(ReadAll(userReg()), DialogFile);
}

TEST_F(RegistryTest, UnhandledTypesLeaveTheCallersVariable)
{
    writeUserReg(DialogFile);
    // The call succeeds and tells the stored type, but the value stays "kept". This differs from a
    // missing value, which empties the variable.
    const std::pair<QString, qint32> rows[] = {
        {u"Chat"_s, REG_EXPAND_SZ}, {u"Channels"_s, REG_MULTI_SZ}, {u"Blob"_s, 11}};
    for (const auto& [name, storedType] : rows) {
        SCOPED_TRACE(name.toStdString());
        qint32 type = 0;
        RegistryValue value = u"kept"_s;
        EXPECT_EQ(get(name, type, value), ERROR_SUCCESS);
        EXPECT_EQ(type, storedType);
        EXPECT_EQ(Text(value), "kept");
    }
}

TEST_F(RegistryTest, IntegersRoundTripAsDwords)
{
    // The number is stored by its 32-bit pattern, so -1 becomes ffffffff and the smallest value
    // 80000000, and reading turns the pattern back into a signed number.
    const std::pair<qint32, QByteArray> rows[] = {
        {0, "dword:00000000"},
        {42, "dword:0000002a"},
        {-1, "dword:ffffffff"},
        {std::numeric_limits<qint32>::min(), "dword:80000000"},
        {std::numeric_limits<qint32>::max(), "dword:7fffffff"},
    };
    for (const auto& [number, line] : rows) {
        SCOPED_TRACE(number);
        EXPECT_EQ(set(u"Number"_s, number, REG_DWORD), ERROR_SUCCESS);
        // Each row overwrites the same value, which stays the last line of the file.
        EXPECT_TRUE(ReadAll(userReg()).endsWith(QByteArray("\"Number\"=" + line + '\n')));
        qint32 type = 0;
        RegistryValue value;
        EXPECT_EQ(get(u"Number"_s, type, value), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_DWORD);
        EXPECT_EQ(value, RegistryValue(number));
    }
    // Text given for a number is parsed with the blanks around it ignored: 17 is 0x11. Text that
    // is no number is refused, and the stored 17 stays.
    EXPECT_EQ(set(u"Number"_s, u" 17 "_s, REG_DWORD), ERROR_SUCCESS);
    EXPECT_TRUE(ReadAll(userReg()).endsWith("\"Number\"=dword:00000011\n"));
    EXPECT_EQ(set(u"Number"_s, u"many"_s, REG_DWORD), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(ReadAll(userReg()).endsWith("\"Number\"=dword:00000011\n"));
}

TEST_F(RegistryTest, OddlySizedDwordsReadAsWindowsReadsThem)
{
    // Short has one byte and reads as 0x2a = 42, the missing bytes counting as zero. Long has
    // five, one more than a DWORD holds, so the read fails with ERROR_MORE_DATA and empties the
    // value.
    writeUserReg("WINE REGISTRY Version 2\n\n[Software\\\\Virgin\\\\SubSpace\\\\Dialog] 1\n"
                 "\"Short\"=hex(4):2a\n\"Long\"=hex(4):01,02,03,04,05\n");
    qint32 type = 0;
    RegistryValue value = u"old"_s;
    EXPECT_EQ(get(u"Short"_s, type, value), ERROR_SUCCESS);
    EXPECT_EQ(value, RegistryValue(42));
    EXPECT_EQ(get(u"Long"_s, type, value), ERROR_MORE_DATA);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(value));
}

TEST_F(RegistryTest, BinaryRoundTripsEveryByteThroughText)
{
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    // Binary data also passes through set and get as text, so each of the 256 bytes needs a
    // character of its own, even the few that Windows-1252 leaves undefined.
    const QString text = decodeCp1252(bytes);
    EXPECT_EQ(set(u"Blob"_s, text, REG_BINARY), ERROR_SUCCESS);
    qint32 type = 0;
    QByteArray data;
    ASSERT_TRUE(m_store.query(DialogKey, u"Blob"_s, type, data));
    EXPECT_EQ(data, bytes); // no NUL added to binary data
    RegistryValue value;
    EXPECT_EQ(get(u"Blob"_s, type, value), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    // The text comes back whole: the zero byte at its start does not end it, and no terminator is
    // added.
    EXPECT_EQ(value, RegistryValue(text));
}

TEST_F(RegistryTest, WindowsTextRoundTripsAndIsWrittenAsWineWritesIt)
{
    // Characters are escaped by their Unicode number, so the euro sign is \x20ac and not its
    // Windows-1252 byte 80. The escape is short where it can be: \xfc before an r, but \x00fc
    // before a 1, which would otherwise be read as a further hex digit.
    const std::pair<QString, QByteArray> rows[] = {
        {u"J\u00FCrgen"_s, "\"J\\xfcrgen\""},
        {u"\u20AC"_s, "\"\\x20ac\""},
        {u"\u00FC1"_s, "\"\\x00fc1\""},
        {u"say \"hi\" \\ C:\\"_s, "\"say \\\"hi\\\" \\\\ C:\\\\\""},
        {u"tab\there"_s, "\"tab\\there\""},
    };
    for (const auto& [text, written] : rows) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(set(u"PlayerName"_s, text, REG_SZ), ERROR_SUCCESS);
        EXPECT_TRUE(ReadAll(userReg()).endsWith(QByteArray("\"PlayerName\"=" + written + '\n')));
        qint32 type = 0;
        RegistryValue value;
        EXPECT_EQ(get(u"PlayerName"_s, type, value), ERROR_SUCCESS);
        // The terminator that set added is part of what get returns.
        EXPECT_EQ(value, RegistryValue(text + QChar(u'\0')));
    }
    // A character Windows-1252 lacks is stored as the ANSI function stores it.
    EXPECT_EQ(set(u"PlayerName"_s, u"\u015Dip"_s, REG_SZ), ERROR_SUCCESS);
    EXPECT_TRUE(ReadAll(userReg()).endsWith("\"PlayerName\"=\"?ip\"\n"));
}

TEST_F(RegistryTest, LongTextsAreCutAtTheReadBuffer)
{
    // Reading keeps the first 32766 characters and still reports success, so the return code does
    // not tell a caller that the text was cut.
    const QString text(40000, u'x');
    EXPECT_EQ(set(u"Long"_s, text, REG_BINARY), ERROR_SUCCESS);
    qint32 type = 0;
    RegistryValue value;
    EXPECT_EQ(get(u"Long"_s, type, value), ERROR_SUCCESS);
    EXPECT_EQ(value, RegistryValue(QString(32766, u'x')));
}

TEST_F(RegistryTest, KeysAndNamesMatchWithoutRegardToCase)
{
    writeUserReg(DialogFile);
    qint32 type = 0;
    RegistryValue value;
    EXPECT_EQ(get(u"PLAYERNAME"_s, type, value, u"software\\VIRGIN\\subspace\\dialog"_s),
              ERROR_SUCCESS);
    EXPECT_EQ(Text(value), std::string("Name\0", 5));

    EXPECT_EQ(set(u"playername"_s, u"Other"_s, REG_SZ, u"SOFTWARE\\virgin\\SubSpace\\DIALOG"_s),
              ERROR_SUCCESS);
    const QByteArray file = ReadAll(userReg());
    // A single section means the differently spelled key was found and not added a second time,
    // and its header keeps the old spelling.
    EXPECT_EQ(file.count("[Software"), 1);
    // The value keeps the spelling of its name, as in Wine.
    EXPECT_TRUE(file.contains("\n\"PlayerName\"=\"Other\"\n"));
}

TEST_F(RegistryTest, OtherTypesOnlyCreateTheKey)
{
    // For a type it does not write, set still reports success and creates the key, but the file
    // gets no value line.
    EXPECT_EQ(set(u"Chat"_s, u"x"_s, REG_MULTI_SZ), ERROR_SUCCESS);
    EXPECT_EQ(ReadAll(userReg()), "WINE REGISTRY Version 2\n"
                                  ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
                                  "\n[Software\\\\Virgin\\\\SubSpace\\\\Dialog] 1704067200\n"
                                  "#time=1da3c457689c000\n");
    EXPECT_EQ(set(u"Chat"_s, u"x"_s, REG_EXPAND_SZ, u"Software\\Virgin"_s), ERROR_SUCCESS);
    // Software\Virgin counts as existing because a key below it is written, so it gets no section
    // of its own.
    EXPECT_EQ(ReadAll(userReg()).count("\n["), 1); // exists above a written key
}

TEST_F(RegistryTest, OnlyTheCurrentUsersRootIsReached)
{
    qint32 type = 0;
    RegistryValue value = u"old"_s;
    // A root other than HKEY_CURRENT_USER_ROOT is refused by both functions. The read still
    // empties the caller's value, and the write leaves no file behind.
    EXPECT_EQ(setRegistryValue(m_store, 0x80000002, DialogKey, u"A"_s, u"x"_s, REG_SZ),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(getRegistryValue(m_store, 0x80000002, DialogKey, u"A"_s, type, value),
              ERROR_INVALID_HANDLE);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(value));
    EXPECT_FALSE(QFile::exists(userReg()));
}

// Sets an environment variable for one test and restores it afterwards.
class EnvironmentGuard final
{
public:
    // The old value is read before the body changes it. A null value removes the variable, while
    // an empty one that is not null would set it to nothing.
    EnvironmentGuard(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    // m_had keeps apart a variable that was unset and one that was set but empty, which m_old
    // alone does not show.
    ~EnvironmentGuard() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    // The pointer is kept, not the text, so the name must outlive the guard, as a string literal
    // does.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(RegistryPrefix, IsWinePrefixElseDotWineInHome)
{
    test::TempFolder folder;
    const QString home = folder.file(u"home"_s);
    const QString prefix = folder.file(u"games prefix"_s);
    // Points the home folder at the temporary one, so the test never reaches the real .wine of
    // whoever runs it.
    const EnvironmentGuard homeGuard("HOME", QFile::encodeName(home));
    {
        // The inner block ends this guard before WINEPREFIX is removed below, so each guard
        // restores the state it found.
        const EnvironmentGuard prefixGuard("WINEPREFIX", QFile::encodeName(prefix));
        EXPECT_EQ(winePrefixFolder(), prefix);
        // The prefix folder does not exist yet, and the blank in its name must survive. The write
        // creates it.
        EXPECT_EQ(setRegistryValue(*openWinePrefixRegistry(), HKEY_CURRENT_USER_ROOT, DialogKey,
                                   u"PlayerName"_s, u"A"_s, REG_SZ),
                  ERROR_SUCCESS);
        EXPECT_TRUE(QFile::exists(prefix + u"/user.reg"_s));
    }
    const EnvironmentGuard prefixGuard("WINEPREFIX", QByteArray());
    EXPECT_EQ(winePrefixFolder(), home + u"/.wine"_s);
    qint32 type = 0;
    RegistryValue value;
    // The value was written to the other prefix, so not finding it here shows that the store
    // follows the folder now in force.
    EXPECT_EQ(getRegistryValue(*openWinePrefixRegistry(), HKEY_CURRENT_USER_ROOT, DialogKey,
                               u"PlayerName"_s, type, value),
              ERROR_FILE_NOT_FOUND);
}

} // namespace
} // namespace zonarium
