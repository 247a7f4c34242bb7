// The password list's own part: the name and password boxes, their two lists kept in step,
// the pairs added and removed ignoring case, and the password shown as dots until asked.
#include "ZoneListWindowDriver.h"

#include "dialogs/PictureButton.h"
#include "zonelists/ZoneListPictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QStyledItemDelegate>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace zonarium;
using namespace zonarium::test;

namespace {

// Adds to the shared driver what only the password window has: its two boxes, the known pairs
// behind their lists, and helpers that read or work the boxes through the keyboard.
class PasswordList : public ZoneListWindowDriver<PasswordRows>
{
protected:
    QComboBox* playerNameBox() const { return control<QComboBox>("playerNameBox"); }
    QComboBox* playerPasswordBox() const { return control<QComboBox>("playerPasswordBox"); }
    QCheckBox* showPasswordBox() const { return control<QCheckBox>("showPasswordBox"); }
    PictureButton* addPairButton() const { return control<PictureButton>("addPairButton"); }
    PictureButton* removePairButton() const { return control<PictureButton>("removePairButton"); }

    // Fills the known pairs from entry 0 and sets their count. Call it before open(), so that the
    // window finds them when it is built.
    void setKnown(const std::vector<std::pair<QString, QString>>& pairs)
    {
        tables.plnCount = static_cast<int>(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            tables.knownPlayers(static_cast<int>(i)) = {pairs[i].first, pairs[i].second};
        }
    }

    // Reads back only the counted entries, so a pair left behind the count would not show.
    std::vector<std::pair<QString, QString>> known() const
    {
        std::vector<std::pair<QString, QString>> pairs;
        for (int i = 0; i < tables.plnCount; ++i) {
            pairs.emplace_back(tables.knownPlayers(i).playerNameList,
                               tables.knownPlayers(i).playerPasswordList);
        }
        return pairs;
    }

    // Gives the stored texts of a box's list. Passwords come back readable here even while they
    // are drawn as dots; dotted() gives what is drawn.
    static QStringList items(const QComboBox* box)
    {
        QStringList shown;
        for (int i = 0; i < box->count(); ++i) {
            shown << box->itemText(i);
        }
        return shown;
    }

    // Goes through real key events, so the window reacts as it does to a player. The Delete key is
    // what empties the box when the new text is empty.
    static void type(QComboBox* box, const QString& text)
    {
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), text);
    }

    // Picks an item from the open drop-down with the keyboard, as a player does.
    static void pick(QComboBox* box, int item)
    {
        // The list is opened and answered with Return because setting the box's index from code
        // does not send the signal of a user's choice.
        box->showPopup();
        QAbstractItemView* view = box->view();
        view->setCurrentIndex(box->model()->index(item, box->modelColumn()));
        QTest::keyClick(view, Qt::Key_Return);
    }

    // Joins a row's name and password for one comparison; a row with neither gives "/".
    static QString rowPair(const ZonePasswordRow& row)
    {
        return row.playerName + u'/' + row.playerPassword;
    }

    // Asks the list's delegate for the text it would draw. A delegate of another kind gives an
    // empty text, which fails the comparison instead of crashing.
    static QString dotted(const QComboBox* box, int item)
    {
        const auto* delegate = qobject_cast<const QStyledItemDelegate*>(box->itemDelegate());
        return delegate == nullptr ? QString()
                                   : delegate->displayText(box->itemText(item), QLocale());
    }
};

TEST_F(PasswordList, SelectingARowShowsItsPairAndTypingWritesIntoIt)
{
    setRows({u"Alpha"_s});
    tables.zonePasswords(0) = {u"Main"_s, u"m41n"_s, u"[All zones]"_s};
    tables.zonePasswords(1) = {u"Alt"_s, u"alt-pw"_s, u"Alpha"_s};
    open();
    // No row has been selected yet: the window opens on row 0 and shows its pair.
    EXPECT_EQ(playerNameBox()->currentText(), u"Main"_s);
    EXPECT_EQ(playerPasswordBox()->currentText(), u"m41n"_s);

    zoneList()->setCurrentRow(1);
    EXPECT_EQ(playerNameBox()->currentText(), u"Alt"_s);
    EXPECT_EQ(playerPasswordBox()->currentText(), u"alt-pw"_s);
    // Row 0's pair can be edited like any row's.
    zoneList()->setCurrentRow(0);
    type(playerNameBox(), u"Other"_s);
    type(playerPasswordBox(), u"pw2"_s);
    // Typing lands in the selected row alone: row 1 keeps its pair, and row 0 keeps its zone name.
    EXPECT_EQ(rowPair(tables.zonePasswords(0)), u"Other/pw2"_s);
    EXPECT_EQ(rowPair(tables.zonePasswords(1)), u"Alt/alt-pw"_s);
    EXPECT_EQ(tables.zonePasswords(0).zoneName, u"[All zones]"_s);
}

TEST_F(PasswordList, APairKnownInAnyLetterCaseCannotBeAddedAndCanBeRemoved)
{
    struct Case
    {
        const char* name;
        QString playerName;
        QString password;
        bool canAdd;
        // Counted from 1, so Bob's pair, second of the three, is 2. The test reads only whether it
        // is above 0.
        int removes; // the entry the remove button takes, 0 when it is disabled
    };
    // A pair is known when name and password both match an entry, whatever their case. "Bob" with
    // "Secret2" matches only by name, so it counts as new. With either half empty the pair can be
    // neither added nor removed.
    const std::vector<Case> cases{
        {"the same pair", u"Bob"_s, u"Secret"_s, false, 2},
        {"the name in another case", u"BOB"_s, u"Secret"_s, false, 2},
        {"the password in another case", u"Bob"_s, u"sECRET"_s, false, 2},
        {"both in another case", u"bob"_s, u"secret"_s, false, 2},
        {"another password", u"Bob"_s, u"Secret2"_s, true, 0},
        {"no password", u"Bob"_s, u""_s, false, 0},
        {"no name", u""_s, u"Secret"_s, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tables = PerZoneTables();
        setRows({u"Alpha"_s});
        setKnown({{u"Ann"_s, u"a"_s}, {u"Bob"_s, u"Secret"_s}, {u"Cid"_s, u"c"_s}});
        open();
        zoneList()->setCurrentRow(1);
        type(playerNameBox(), c.playerName);
        type(playerPasswordBox(), c.password);
        EXPECT_EQ(addPairButton()->isEnabled(), c.canAdd);
        EXPECT_EQ(removePairButton()->isEnabled(), c.removes > 0);
        // The picture must follow the enabled state, since it is what tells the player whether the
        // button works.
        EXPECT_EQ(addPairButton()->face(),
                  c.canAdd ? PictureButton::Face::Raised : PictureButton::Face::Disabled);

        // Clicked in every case, also when disabled; then the count must still be 3.
        QTest::mouseClick(removePairButton(), Qt::LeftButton);
        if (c.removes > 0) {
            EXPECT_EQ(known(), (std::vector<std::pair<QString, QString>>{{u"Ann"_s, u"a"_s},
                                                                         {u"Cid"_s, u"c"_s}}));
            // Both lists lose the item at the same position, so a name and its password keep
            // sharing one index.
            EXPECT_EQ(items(playerNameBox()), (QStringList{u"Ann"_s, u"Cid"_s}));
            EXPECT_EQ(items(playerPasswordBox()), (QStringList{u"a"_s, u"c"_s}));
            // The pick list only: the row and the boxes keep the pair.
            EXPECT_EQ(rowPair(tables.zonePasswords(1)), c.playerName + u'/' + c.password);
            EXPECT_EQ(playerNameBox()->currentText(), c.playerName);
            EXPECT_EQ(playerPasswordBox()->currentText(), c.password);
            // The pair still typed in the boxes is no longer known, so the two buttons swap
            // states.
            EXPECT_TRUE(addPairButton()->isEnabled());
            EXPECT_FALSE(removePairButton()->isEnabled());
        } else {
            EXPECT_EQ(tables.plnCount, 3);
        }
        // Each case needs a window built over its own fresh tables, so this one goes before they
        // are reset.
        delete this->window.data();
    }
}

TEST_F(PasswordList, AddingAPairAppendsAndSelectsIt)
{
    setRows({u"Alpha"_s});
    setKnown({{u"Ann"_s, u"a"_s}});
    open();
    zoneList()->setCurrentRow(1);
    type(playerNameBox(), u"Dee"_s);
    type(playerPasswordBox(), u"d-pw"_s);
    // The new pair goes behind Ann's, at index 1 of the table and of both lists, and both boxes
    // move to it. The buttons then swap, because the typed pair has become a known one.
    QTest::mouseClick(addPairButton(), Qt::LeftButton);

    EXPECT_EQ(known(), (std::vector<std::pair<QString, QString>>{{u"Ann"_s, u"a"_s},
                                                                 {u"Dee"_s, u"d-pw"_s}}));
    EXPECT_EQ(items(playerNameBox()), (QStringList{u"Ann"_s, u"Dee"_s}));
    EXPECT_EQ(items(playerPasswordBox()), (QStringList{u"a"_s, u"d-pw"_s}));
    EXPECT_EQ(playerNameBox()->currentIndex(), 1);
    EXPECT_EQ(playerPasswordBox()->currentIndex(), 1);
    EXPECT_EQ(rowPair(tables.zonePasswords(1)), u"Dee/d-pw"_s);
    EXPECT_FALSE(addPairButton()->isEnabled());
    EXPECT_TRUE(removePairButton()->isEnabled());
    // Only a refused pair is reported; a successful one leaves the status line alone.
    EXPECT_TRUE(statusLines.isEmpty());
}

TEST_F(PasswordList, APairIsStoredWithoutTheMouse)
{
    setRows({u"Alpha"_s});
    open();
    zoneList()->setCurrentRow(1);
    type(playerNameBox(), u"Dee"_s);
    type(playerPasswordBox(), u"d-pw"_s);
    QWidget* window = playerPasswordBox()->window();
    // Tab moves the focus within the active window, so the window is activated before the keys are
    // sent.
    QApplication::setActiveWindow(window);
    playerPasswordBox()->setFocus();
    // Tab reaches the picture button as it reaches every other control.
    for (int tabs = 0; tabs < 6 && window->focusWidget() != addPairButton(); ++tabs) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(window->focusWidget(), addPairButton());
    // Space presses the focused button. The list was empty before, so the one pair found next can
    // only come from this key.
    QTest::keyClick(addPairButton(), Qt::Key_Space);
    EXPECT_EQ(known(), (std::vector<std::pair<QString, QString>>{{u"Dee"_s, u"d-pw"_s}}));
    EXPECT_FALSE(addPairButton()->isEnabled()) << "the pair is known now";
}

TEST_F(PasswordList, PickingTheThirdItemOfEitherListSelectsItInBothAndWritesTheRow)
{
    // Runs once from each list, since a choice in either must carry the other along.
    for (const bool fromPasswords : {false, true}) {
        SCOPED_TRACE(fromPasswords ? "from the passwords" : "from the names");
        tables = PerZoneTables();
        setRows({u"Alpha"_s, u"Beta"_s});
        setKnown({{u"Ann"_s, u"a"_s}, {u"Bob"_s, u"b"_s}, {u"Cid"_s, u"c"_s}, {u"Dee"_s, u"d"_s}});
        // The row begins with the first pair, so that picking the third has to change both halves.
        tables.zonePasswords(2) = {u"Ann"_s, u"a"_s, u"Beta"_s};
        open();
        zoneList()->setCurrentRow(2);
        // Typed over the password: the lists no longer agree on item 2 by text alone.
        type(playerPasswordBox(), u"typed"_s);

        // The pick must bring both boxes to index 2 and replace "typed" with Cid's own password.
        // If the window looked for the other half by its text, "typed" would match no item.
        pick(fromPasswords ? playerPasswordBox() : playerNameBox(), 2);
        EXPECT_EQ(playerNameBox()->currentIndex(), 2);
        EXPECT_EQ(playerPasswordBox()->currentIndex(), 2);
        EXPECT_EQ(playerNameBox()->currentText(), u"Cid"_s);
        EXPECT_EQ(playerPasswordBox()->currentText(), u"c"_s);
        EXPECT_EQ(rowPair(tables.zonePasswords(2)), u"Cid/c"_s);
        EXPECT_EQ(tables.zonePasswords(2).zoneName, u"Beta"_s);
        // The unselected row 1 was never given a pair, so it still reads as empty on both sides.
        EXPECT_EQ(rowPair(tables.zonePasswords(1)), u"/"_s);
        delete this->window.data();
    }
}

TEST_F(PasswordList, PasswordsShowAsDotsUntilShowIsTicked)
{
    setKnown({{u"Ann"_s, u"abc"_s}, {u"Bob"_s, u"s3cret"_s}});
    tables.zonePasswords(0) = {u"Bob"_s, u"s3cret"_s, u"[All zones]"_s};
    open();
    QLineEdit* box = playerPasswordBox()->lineEdit();
    // The dot is taken from the box itself because the character used for hiding depends on the
    // style.
    const QString sixDots = QString(6, box->displayText().at(0));
    // If the password were shown openly, the first character would be its own "s" and the
    // comparisons below would be made with the wrong sign.
    ASSERT_NE(sixDots.at(0), u's');

    EXPECT_FALSE(showPasswordBox()->isChecked());
    EXPECT_EQ(box->text(), u"s3cret"_s);
    EXPECT_EQ(box->displayText(), sixDots);
    // The list hides its passwords as the box does, one dot for each character: six for "s3cret"
    // and three for "abc".
    EXPECT_EQ(dotted(playerPasswordBox(), 1), sixDots);
    EXPECT_EQ(dotted(playerPasswordBox(), 0), sixDots.left(3));
    // The names are never hidden.
    EXPECT_EQ(playerNameBox()->lineEdit()->displayText(), u"Bob"_s);

    QTest::mouseClick(showPasswordBox(), Qt::LeftButton);
    EXPECT_EQ(box->displayText(), u"s3cret"_s);
    EXPECT_EQ(dotted(playerPasswordBox(), 1), u"s3cret"_s);

    // A second click hides the password again, in the box and in the list, so showing it is not a
    // one-way step.
    QTest::mouseClick(showPasswordBox(), Qt::LeftButton);
    EXPECT_EQ(box->displayText(), sixDots);
    EXPECT_EQ(dotted(playerPasswordBox(), 1), sixDots);
    // Stored and listed as typed.
    EXPECT_EQ(tables.knownPlayers(1).playerPasswordList, u"s3cret"_s);
    // The dots are a matter of drawing only. Had they reached the item text, picking the item
    // would write dots into the row.
    EXPECT_EQ(playerPasswordBox()->itemText(1), u"s3cret"_s);
}

TEST_F(PasswordList, AFullListOfPairsTakesNoMoreAndSaysSoWithoutThePassword)
{
    // The count alone makes the list full; the entries before the last stay blank. The last one
    // gets a name, so that overwriting it would be noticed.
    tables.plnCount = PerZoneTables::Capacity;
    tables.knownPlayers(PerZoneTables::Capacity - 1) = {u"Last"_s, u"l"_s};
    open();
    type(playerNameBox(), u"New"_s);
    type(playerPasswordBox(), u"hunter2"_s);
    // The typed pair is new and complete, so it is the full table that stops it. Count, last entry
    // and list length must all stay as they were.
    QTest::mouseClick(addPairButton(), Qt::LeftButton);

    EXPECT_EQ(tables.plnCount, PerZoneTables::Capacity);
    EXPECT_EQ(tables.knownPlayers(PerZoneTables::Capacity - 1).playerNameList, u"Last"_s);
    EXPECT_EQ(playerNameBox()->count(), PerZoneTables::Capacity);
    // Exactly one line tells the player why nothing was added, and it must not carry the password,
    // as the status text is open to view.
    ASSERT_EQ(statusLines.size(), 1);
    EXPECT_TRUE(statusLines.first().contains(u"full"_s)) << statusLines.first().toStdString();
    EXPECT_FALSE(statusLines.first().contains(u"hunter2"_s));
    // The typed pair stays in the selected row.
    EXPECT_EQ(rowPair(tables.zonePasswords(0)), u"New/hunter2"_s);
}

TEST(ZoneListPictures, EachSignHasThreeDifferentFacesOfSeventeenByFifteen)
{
    for (const ButtonSign sign : {ButtonSign::Plus, ButtonSign::Minus}) {
        // The two flags are pressed and greyed, in that order; with both false the face is the
        // raised one.
        const QImage raised = signButtonFace(sign, false, false).toImage();
        const QImage pressed = signButtonFace(sign, true, false).toImage();
        const QImage greyed = signButtonFace(sign, false, true).toImage();
        for (const QImage& face : {raised, pressed, greyed}) {
            // The faces must share one size, so the button does not change its size as its state
            // changes.
            EXPECT_EQ(face.size(), QSize(17, 15));
        }
        // As images the faces are compared by their pixels. Both other states are held against the
        // raised face.
        EXPECT_NE(raised, pressed);
        EXPECT_NE(raised, greyed);
    }
    // The sign itself must show too: plus and minus may not look alike in the same state.
    EXPECT_NE(signButtonFace(ButtonSign::Plus, false, false).toImage(),
              signButtonFace(ButtonSign::Minus, false, false).toImage());
}

} // namespace
