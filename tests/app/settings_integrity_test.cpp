// What the window saves is what the player meant: a zone list from the network can't forge
// keys, a file an editor saved as UTF-8 keeps its zones, what the player removed leaves the
// file, and a long text comes back as typed.
#include "MainWindowFixture.h"

#include "app/FileCommentWindow.h"
#include "app/StatusLogView.h"
#include "core/Cp1252.h"
#include "dialogs/InputDialog.h"
#include "directory/ByteText.h"
#include "settings/ProfileStore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// A zone entry of a directory server's list, texts as Windows-1252.
QByteArray listEntry(quint8 last, quint16 port, const QString& name, const QString& description)
{
    // The length is given because the zero bytes would end a plain C string early. With the byte
    // that follows they make the address, so last = 2 gives 10.0.0.2.
    QByteArray bytes("\x0A\x00\x00", 3);
    bytes += static_cast<char>(last);
    // Each number takes the first two of its four bytes, low byte first, so a port such as 5001
    // fits.
    bytes += longToBytes(port).left(2) + longToBytes(7).left(2);
    bytes += QByteArray("\x01\x00\x86\x00\x00\x00", 6);
    const QByteArray nameBytes = encodeCp1252(name);
    // The name field is 64 bytes wide, filled up with zero bytes. The name must not be longer, as
    // it is not cut here and would push the description out of its place.
    bytes += nameBytes + QByteArray(64 - nameBytes.size(), '\0');
    // The closing zero byte ends the description, so another entry can follow directly.
    return bytes + encodeCp1252(description) + '\0';
}

// Joins the fields of a saved zone row, and stands for a line break in the saved file comment.
// Inside a zone's own text it would therefore split the row.
const QString Thorn = QString(QChar(0xFE));

// A text of the given length with a line break every 40 characters and none at either end.
QString longText(qsizetype length)
{
    QString text;
    for (qsizetype i = 0; i < length; ++i) {
        // Breaks fall on 39, 79 and so on. The length must not be a multiple of 40, or the text
        // would end in one: 1500 ends at index 1499, where 1499 % 40 is 19, a letter. The first
        // 1023 characters end in a letter too.
        text += i % 40 == 39 ? QChar(u'\n') : QChar(static_cast<char16_t>(u'a' + i % 26));
    }
    return text;
}

} // namespace

// The tests drive a window through save and reload and compare both the bytes on disk and what a
// second window makes of them.
class SettingsIntegrity : public test::MainWindowFixture
{
protected:
    // The window waits until a test has prepared the settings file or the game's login, both of
    // which are read at the start.
    bool startsAtOnce() const override { return false; }

    void restart()
    {
        // The order matters: close() writes the file, reset() destroys the old window, and the new
        // one then has nothing but the file to load from.
        window->close();
        window.reset();
        startWindow();
    }

    QByteArray fileBytes() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SettingsIntegrity, AListFromTheNetworkCannotRewriteTheSettingsFile)
{
    // The first save writes the zones before the passwords, as the attack needs.
    setGameLogin(u"Alice"_s, u"secret"_s);
    startWindow();
    // Both entries carry line breaks in their texts. Written raw, the first would set NumZones to
    // 0 and the second would open a password section with a login of its own.
    window->download().mergeList(QByteArray("\x01", 1) +
                             listEntry(1, 5000, u"Counter"_s, u"Quiet\r\nNumZones=0"_s) +
                             listEntry(2, 5001, u"Evil\u00FEzone\r"_s,
                                       u"Fine zone\r\n[Password List]\r\nPlayerName0=Mallory\r\n"
                                       u"PlayerPassword0=chosen\r\nZoneName0=[All zones]"_s));
    ASSERT_EQ(window->zones().count(), 2);
    restart();

    // The text can end in a NUL taken over from the game's registry values, so the part before the
    // first NUL is compared.
    EXPECT_EQ(window->perZone().zonePasswords(0).playerName.section(QChar(0), 0, 0), u"Alice"_s);
    EXPECT_EQ(window->perZone().zonePasswords(0).playerPassword.section(QChar(0), 0, 0),
              u"secret"_s);
    ASSERT_EQ(window->zones().count(), 2);
    const ZoneRecord& evil = window->zones().at(1);
    // A thorn in a name becomes a question mark and each CR or LF a space, so the row keeps its
    // fields and stays on one line.
    EXPECT_EQ(evil.name, u"Evil?zone "_s);
    EXPECT_EQ(evil.address, u"10.0.0.2"_s);
    EXPECT_EQ(evil.port, 5001);
    // CR LF gives two spaces. The forged keys survive as harmless words of the description.
    EXPECT_EQ(evil.description, u"Fine zone  [Password List]  PlayerName0=Mallory  "
                                u"PlayerPassword0=chosen  ZoneName0=[All zones]"_s);
    EXPECT_TRUE(evil.seen);
    EXPECT_FALSE(fileBytes().contains("\nPlayerName0=Mallory"));
}

TEST_F(SettingsIntegrity, AFileSavedAsUtf8KeepsItsZonesAndServers)
{
    const QString file = u"[Directory Servers]\r\nServer1=ds1.example\r\nServer2=ds2.example\r\n"
                         u"Current=1\r\n[Zones]\r\nZone1=25"_s +
                         Thorn + u"J\u00FCrgen's zone"_s + Thorn + u"10.0.0.1"_s + Thorn +
                         u"5400"_s + Thorn + u"Caf\u00E9 \u20AC"_s + Thorn +
                         u"True\r\nNumZones=1\r\n[Misc]\r\nFileComment=\u03A9mega\r\n"_s;
    // The byte order mark goes in front of the UTF-8 bytes, as some editors write it.
    startWithBytes("\xEF\xBB\xBF" + file.toUtf8());
    const QStringList status = driver().statusLines();
    EXPECT_EQ(status.filter(u"Settings file read as UTF-8; it is saved as Windows-1252"_s).size(),
              1)
        << status.join(u'\n').toStdString();

    // The file saved in Windows-1252 loads the same, but for what the code page lacks.
    restart();
    EXPECT_FALSE(fileBytes().startsWith("\xEF\xBB\xBF"));
    // In Windows-1252 the u with dots is the single byte FC and the separator the single byte FE;
    // in UTF-8 each would take two.
    EXPECT_TRUE(fileBytes().contains("J\xFCrgen's zone\xFE"));
    EXPECT_TRUE(driver().statusLines().filter(u"UTF-8"_s).isEmpty());
    ASSERT_EQ(driver().directoryServerBox()->count(), 2);
    // Current counts from 0 while the Server keys count from 1, so Current=1 is Server2.
    EXPECT_EQ(driver().directoryServerBox()->currentText(), u"ds2.example"_s);
    ASSERT_EQ(window->zones().count(), 1);
    const ZoneRecord& zone = window->zones().at(0);
    EXPECT_EQ(zone.name, u"J\u00FCrgen's zone"_s);
    EXPECT_EQ(zone.address, u"10.0.0.1"_s);
    EXPECT_EQ(zone.port, 5400);
    EXPECT_EQ(zone.description, u"Caf\u00E9 \u20AC"_s);
    // Windows-1252 has no Omega, so it was saved as a question mark. The euro sign above is in the
    // code page and survives.
    EXPECT_EQ(window->options().fileComment, u"?mega"_s);
}

TEST_F(SettingsIntegrity, WhatThePlayerRemovedIsGoneFromTheFile)
{
    // The fields in file order: players, name, address, port, description and whether the zone was
    // seen.
    const auto row = [](const QString& name, const QString& address) {
        return QStringList{u"---"_s, name, address, u"5000"_s, QString(), u"False"_s}.join(Thorn);
    };
    const QStringList lines = {
        u"[Directory Servers]"_s,
        u"Server1=kept.example"_s,
        u"Server2=gone.example"_s,
        u"[Zones]"_s,
        u"Zone1="_s + row(u"Kept zone"_s, u"10.0.0.1"_s),
        u"Zone2="_s + row(u"Gone zone"_s, u"10.0.0.2"_s),
        u"NumZones=2"_s,
        u"[Password List]"_s,
        u"PlayerName0=Alice"_s,
        u"PlayerPassword0=kept-zero"_s,
        u"ZoneName0=[All zones]"_s,
        u"PlayerName1=Bob"_s,
        u"PlayerPassword1=gone-one"_s,
        u"ZoneName1=gone zone"_s,
        u"PLZCount=1"_s,
        u"PlayerNameList1=Carol"_s,
        u"PlayerPasswordList1=gone-listed"_s,
        u"PLNCount=1"_s,
        u"[Chat Channels List]"_s,
        u"ChatChannel0=kept-channel"_s,
        u"ZoneName0=[All zones]"_s,
        u"ChatChannel1=gone-channel"_s,
        u"ZoneName1=gone zone"_s,
        u"CLZCount=1"_s,
        u"ChatChannelsList1=gone-known-channel"_s,
        u"CLCCount=1"_s,
    };
    startWithBytes(encodeCp1252(QString(lines.join(u"\r\n"_s) + u"\r\n"_s)));
    PerZoneTables& perZone = window->perZone();
    // Shows that the rows were loaded; a row that was never read could not prove that saving drops
    // it.
    ASSERT_EQ(perZone.zonePasswords(1).playerPassword, u"gone-one"_s);
    // The counts leave out row 0, the one for all zones. At 0 the numbered rows must leave the
    // file while row 0 stays.
    perZone.plzCount = 0;
    perZone.plnCount = 0;
    perZone.clzCount = 0;
    perZone.clcCount = 0;
    // Index 1 is the second zone, "Gone zone", and likewise the second server below.
    driver().select(1);
    driver().trigger("actionRemove");
    driver().directoryServerBox()->removeItem(1);
    window->close();

    const QByteArray saved = fileBytes();
    // The search minds case, so "gone zone" finds the password and channel rows and "Gone zone"
    // the zone row.
    for (const char* gone : {"gone-one", "gone zone", "Bob", "gone-listed", "Carol", "gone-channel",
                             "gone-known-channel", "Gone zone", "gone.example"}) {
        EXPECT_FALSE(saved.contains(gone)) << gone;
    }
    for (const char* kept : {"kept-zero", "kept-channel", "Kept zone", "kept.example"}) {
        EXPECT_TRUE(saved.contains(kept)) << kept;
    }
}

TEST_F(SettingsIntegrity, LongTypedTextsComeBackAsTyped)
{
    startWindow();
    // Longer than the 1023 characters that the comment and the hate list hold, so both inputs have
    // to cut it.
    const QString typed = longText(1500);

    // A line break is one character of the file's comment, stored as one þ.
    driver().trigger("actionFileComment");
    auto* comment = driver().find<FileCommentWindow>("FileCommentWindow");
    ASSERT_NE(comment, nullptr);
    driver().control<QPlainTextEdit>(*comment, "commentEdit")->insertPlainText(typed);
    // The field is full by now, so typed keys must add nothing, just as the inserted text was cut.
    QTest::keyClicks(driver().control<QPlainTextEdit>(*comment, "commentEdit"), u"xyz"_s);
    const QString shown =
        driver().control<QPlainTextEdit>(*comment, "commentEdit")->toPlainText();
    EXPECT_EQ(shown, typed.first(1023));
    driver().control<QPushButton>(*comment, "okButton")->click();

    driver().answerInputBox([this, &typed](InputDialog& box) {
        QLineEdit* input = driver().control<QLineEdit>(box, "inputEdit");
        input->clear();
        // The input is a single line, so breaks become commas, one for one, and the length stays
        // 1500.
        input->insert(QString(typed).replace(u'\n', u','));
        QTest::keyClicks(input, u"xyz"_s);
        driver().control<QPushButton>(box, "okButton")->click();
    });
    driver().trigger("actionHateList");
    const QString hated = window->options().hateList;
    EXPECT_EQ(hated.size(), 1023);

    restart();
    EXPECT_EQ(window->options().hateList, hated);
    driver().trigger("actionFileComment");
    comment = driver().find<FileCommentWindow>("FileCommentWindow");
    ASSERT_NE(comment, nullptr);
    // The comment must match what the editor showed before, line breaks included, after going
    // through thorns and the file.
    EXPECT_EQ(driver().control<QPlainTextEdit>(*comment, "commentEdit")->toPlainText(), shown);
}
