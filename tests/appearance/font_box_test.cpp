// The font chooser, driven offscreen as a person would: the real modal dialog, answered by a
// timer, and the choice carried into the settings file.
#include "appearance/FontChoice.h"
#include "appearance/ListFontDialog.h"
#include "settings/AppSettings.h"
#include "settings/ProfileStore.h"
#include "support/DialogDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::DialogDriver;
using test::FindControl;

namespace {

using Act = std::function<void(ListFontDialog&)>;

// The dialog's controls, found by their object names.
QComboBox* fontNameBox(const QWidget& box)
{
    // The name is a plain string, so the compiler can't notice when it no longer matches the
    // object name set in the dialog; a rename has to be made in both places.
    return FindControl<QComboBox>(box, "fontNameBox");
}
QLabel* fontSizeLabel(const QWidget& box)
{
    return FindControl<QLabel>(box, "fontSizeLabel");
}
QComboBox* fontSizeBox(const QWidget& box)
{
    return FindControl<QComboBox>(box, "fontSizeBox");
}
QCheckBox* boldBox(const QWidget& box)
{
    return FindControl<QCheckBox>(box, "boldBox");
}
QCheckBox* italicBox(const QWidget& box)
{
    return FindControl<QCheckBox>(box, "italicBox");
}
QCheckBox* underlineBox(const QWidget& box)
{
    return FindControl<QCheckBox>(box, "underlineBox");
}
QCheckBox* strikeOutBox(const QWidget& box)
{
    return FindControl<QCheckBox>(box, "strikeOutBox");
}
QGroupBox* fontSampleGroup(const QWidget& box)
{
    return FindControl<QGroupBox>(box, "fontSampleGroup");
}
// The tests judge the preview by this label's font(), not by its text or its pixels.
QLabel* sampleLabel(const QWidget& box)
{
    return FindControl<QLabel>(box, "sampleLabel");
}
QPushButton* okButton(const QWidget& box)
{
    return FindControl<QPushButton>(box, "okButton");
}
QPushButton* cancelButton(const QWidget& box)
{
    return FindControl<QPushButton>(box, "cancelButton");
}

// Runs call; once the dialog is up, act handles it and is expected to end it.
void whileShown(const Act& act, const std::function<void()>& call)
{
    // The two callables change places here: whileShown takes the handler first,
    // DialogDriver::answer takes the opening call first.
    DialogDriver::answer<ListFontDialog>(call, act);
}

// Asks through ListFontDialog::getFont from start; an answer of nothing is a cancel.
std::optional<FontChoice> askFont(const FontChoice& start, const Act& act)
{
    // Written from inside the lambda by reference and read straight after whileShown, so this
    // relies on getFont having returned by then.
    std::optional<FontChoice> answer;
    // 120 is the largest size: the tests below expect the size list to end there and the error
    // text to name it.
    whileShown(act, [&] { answer = ListFontDialog::getFont(nullptr, u"Fonts"_s, start, 120); });
    return answer;
}

// Copies the rows in their order, repeats included, so that callers can check both sorting and
// duplicates.
QStringList itemsOf(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) {
        items.append(combo.itemText(i));
    }
    return items;
}

// Replaces what a combo box's text holds, by keyboard.
void typeInto(QComboBox& combo, const QString& text)
{
    // Typed keys go in at the cursor, so the old text is selected and deleted first. The deletion
    // is a step of its own because an empty text types no keys, and the box must still end up
    // empty. The combo box has to be editable, as lineEdit() is null otherwise.
    combo.lineEdit()->selectAll();
    QTest::keyClick(combo.lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo.lineEdit(), text);
}

// Gives an empty string when no font is installed; a test that can't work with that has to check
// for it before opening the dialog.
QString someInstalledFont()
{
    const QStringList families = installedFontNames();
    return families.isEmpty() ? QString() : families.last();
}

// The family a font of that name is drawn in.
QString familyUsedFor(const QString& name)
{
    // QFont keeps the name it was asked for, while QFontInfo reports the font really matched, so a
    // name that is not installed comes back as its substitute.
    return QFontInfo(QFont(name)).family();
}

} // namespace

// Nine names become six: the two Nimbus Sans, the two Fixed and the two DejaVu Sans each merge
// into one. A bracket is cut off only at the end and only if a name is left, so "Square [A] Sans"
// and "[Odd]" stay whole. Sorting ignores letter case: a case-sensitive order would put "nimbus
// mono" after "Square [A] Sans".
TEST(FontBox, FamiliesAreListedOnceWithoutTheirFoundries)
{
    const QStringList listed = {u"Nimbus Sans [urw]"_s, u"DejaVu Sans"_s,
                                u"Nimbus Sans [UKWN]"_s, u"nimbus mono"_s,
                                u"Fixed [Misc]"_s,       u"[Odd]"_s,
                                u"Fixed [Sony]"_s,       u"Square [A] Sans"_s,
                                u"DejaVu Sans"_s};
    EXPECT_EQ(distinctFamilies(listed),
              (QStringList{u"[Odd]"_s, u"DejaVu Sans"_s, u"Fixed"_s, u"nimbus mono"_s,
                           u"Nimbus Sans"_s, u"Square [A] Sans"_s}));
}

TEST(FontBox, OffersEveryInstalledFontOnceSortedAndTheSizesUpToTheLargest)
{
    const QStringList installed = QFontDatabase::families();
    // With no fonts the loop over the installed families would check nothing and the test would
    // pass emptily.
    ASSERT_FALSE(installed.isEmpty()) << "the test needs at least one installed font";
    // The starting font doesn't matter here, since only the contents of the two lists are
    // examined.
    askFont({u"x"_s, u"9"_s}, [&](ListFontDialog& f) {
        const QStringList names = itemsOf(*fontNameBox(f));
        QStringList once = names;
        // removeDuplicates changes the list and returns how many entries it took out, hence the
        // copy and the expected 0.
        EXPECT_EQ(once.removeDuplicates(), 0);
        for (const QString& family : installed) {
            // The database may name a family with its foundry, as in "Fixed [Misc]", while the box
            // lists it without, so the same cut is made before looking it up.
            EXPECT_TRUE(names.contains(familyWithoutFoundry(family))) << family.toStdString();
        }
        // Comparing neighbours is enough to prove the whole list sorted, and starting at 1 keeps i
        // - 1 in range.
        for (qsizetype i = 1; i < names.size(); ++i) {
            EXPECT_LE(QString::compare(names[i - 1], names[i], Qt::CaseInsensitive), 0)
                << names[i - 1].toStdString() << " before " << names[i].toStdString();
        }
        QStringList sizes;
        for (int size = 1; size <= 120; ++size) {
            sizes.append(QString::number(size));
        }
        // The list holds whole numbers only; a size such as 8.25 can still be shown or typed, but
        // has no row.
        EXPECT_EQ(itemsOf(*fontSizeBox(f)), sizes);
        cancelButton(f)->click();
    });
}

TEST(FontBox, OpensOnTheCurrentFontWhateverItsLetterCase)
{
    const QString font = someInstalledFont();
    ASSERT_FALSE(font.isEmpty());
    // The start in capitals must come up in the installed spelling, and the sizes include 8.25 and
    // 10.5, which are not rows of the size list.
    const struct
    {
        const char* name;
        FontChoice start;
        QString shownName;
        QString shownSize;
    } cases[] = {
        {"other case", {font.toUpper(), u"8.25"_s, true, false, true, false}, font, u"8.25"_s},
        {"as installed", {font, u"9"_s, false, true, false, true}, font, u"9"_s},
        // Named as the font the list is drawn in instead.
        {"not installed", {u"Terminal"_s, u"10.5"_s}, familyUsedFor(u"Terminal"_s), u"10.5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        askFont(c.start, [&](ListFontDialog& f) {
            EXPECT_EQ(f.windowTitle(), u"Fonts"_s);
            EXPECT_EQ(fontNameBox(f)->currentText(), c.shownName);
            EXPECT_EQ(fontSizeBox(f)->currentText(), c.shownSize);
            EXPECT_EQ(boldBox(f)->isChecked(), c.start.bold);
            EXPECT_EQ(italicBox(f)->isChecked(), c.start.italic);
            EXPECT_EQ(underlineBox(f)->isChecked(), c.start.underline);
            EXPECT_EQ(strikeOutBox(f)->isChecked(), c.start.strikeOut);
            // The sample starts out as the boxes stand.
            const QFont sample = sampleLabel(f)->font();
            EXPECT_DOUBLE_EQ(sample.pointSizeF(), c.shownSize.toDouble());
            EXPECT_EQ(sample.bold(), c.start.bold);
            EXPECT_EQ(sample.underline(), c.start.underline);
            EXPECT_EQ(sample.strikeOut(), c.start.strikeOut);
            EXPECT_EQ(sample.family(), c.shownName);
            // An editable combo box can show a text that differs from its selected row, so the row
            // is checked as well as the text.
            EXPECT_EQ(fontNameBox(f)->findText(c.shownName), fontNameBox(f)->currentIndex());
            cancelButton(f)->click();
        });
    }
}

TEST(FontBox, SampleFollowsPicksAndTicksButNotTyping)
{
    askFont({someInstalledFont(), u"12"_s}, [](ListFontDialog& f) {
        // A copy of the font, taken before typing, so that a change of any of its properties would
        // show in the comparison.
        const QFont before = sampleLabel(f)->font();
        typeInto(*fontSizeBox(f), u"33"_s);
        typeInto(*fontNameBox(f), u"Typed Name"_s);
        EXPECT_EQ(sampleLabel(f)->font(), before);

        // A pick from the size list by keyboard is a click.
        fontSizeBox(f)->setFocus();
        // The key goes to the combo box itself, not to its text box. Which row it reaches is left
        // open: the test needs just a size other than the typed 33, and the same size in the
        // sample.
        QTest::keyClick(fontSizeBox(f), Qt::Key_Down);
        const QString picked = fontSizeBox(f)->currentText();
        EXPECT_NE(picked, u"33"_s);
        EXPECT_DOUBLE_EQ(sampleLabel(f)->font().pointSizeF(), picked.toDouble());
        // The typed name went to the sample with that click, as the box now reads it.
        EXPECT_EQ(sampleLabel(f)->font().family(), u"Typed Name"_s);

        QTest::mouseClick(boldBox(f), Qt::LeftButton);
        EXPECT_TRUE(sampleLabel(f)->font().bold());
        QTest::mouseClick(strikeOutBox(f), Qt::LeftButton);
        EXPECT_TRUE(sampleLabel(f)->font().strikeOut());
        // A second click unticks the box, which shows that the sample follows a tick being removed
        // as well as one being set.
        QTest::mouseClick(boldBox(f), Qt::LeftButton);
        EXPECT_FALSE(sampleLabel(f)->font().bold());

        // A size that is no number leaves the sample's size alone.
        const double size = sampleLabel(f)->font().pointSizeF();
        // Typing alone doesn't refresh the sample, so the click on italic is what makes it read
        // the boxes again. It then has to take the italic and pass over "big", keeping the size
        // picked earlier.
        typeInto(*fontSizeBox(f), u"big"_s);
        QTest::mouseClick(italicBox(f), Qt::LeftButton);
        EXPECT_TRUE(sampleLabel(f)->font().italic());
        EXPECT_DOUBLE_EQ(sampleLabel(f)->font().pointSizeF(), size);
        cancelButton(f)->click();
    });
}

TEST(FontBox, TheWayItIsClosedDecidesTheAnswer)
{
    const QString font = someInstalledFont();
    const FontChoice start{u"Terminal"_s, u"9"_s};
    // Each act types a new size, ticks bold and leaves the dialog its own way.
    const auto change = [](ListFontDialog& f) {
        // Both changes differ from the start, 9 and not bold, so an accepted answer can't be
        // mistaken for the starting font handed back.
        typeInto(*fontSizeBox(f), u"10.5"_s);
        QTest::mouseClick(boldBox(f), Qt::LeftButton);
    };
    const struct
    {
        const char* name;
        Act leave;
        bool accepted;
    } cases[] = {
        {"OK", [](ListFontDialog& f) { okButton(f)->click(); }, true},
        {"Enter in the size box",
         [](ListFontDialog& f) { QTest::keyClick(fontSizeBox(f)->lineEdit(), Qt::Key_Return); },
         true},
        {"Cancel", [](ListFontDialog& f) { cancelButton(f)->click(); }, false},
        {"Esc",
         [](ListFontDialog& f) { QTest::keyClick(fontSizeBox(f)->lineEdit(), Qt::Key_Escape); },
         false},
        {"close box", [](ListFontDialog& f) { f.close(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FontChoice> answer = askFont(start, [&](ListFontDialog& f) {
            change(f);
            c.leave(f);
        });
        // An ASSERT, not an EXPECT, because the lines below read through the optional, which must
        // hold a value for that.
        ASSERT_EQ(answer.has_value(), c.accepted);
        if (c.accepted) {
            // Terminal is not installed: the box named the font used in its place.
            EXPECT_EQ(answer->name, familyUsedFor(u"Terminal"_s));
            EXPECT_EQ(answer->size, u"10.5"_s);
            EXPECT_TRUE(answer->bold);
        }
    }
}

TEST(FontBox, ListFontTakesWhatIsUsableAndSaysWhatIsKept)
{
    const QString font = someInstalledFont();
    // Italic starts out set while bold and underline don't, so the same clicks turn one style off
    // and two on. Strikethru is left unclicked and must stay off.
    const ListFontSettings old{u"Terminal"_s, 9, false, true, false, false};
    const struct
    {
        const char* name;
        QString typedName;
        QString keptFont;
        // The status lines expected, in order; the list is empty when the typed font is taken.
        QStringList said;
    } cases[] = {
        {"installed name in other case", font.toLower(), font, {}},
        {"installed name with a foundry", font + u" [urw]"_s, font, {}},
        {"name not installed",
         u"No Such Font 7"_s,
         u"Terminal"_s,
         {u"The font \"No Such Font 7\" is not installed; the zone list keeps the font "
          "\"Terminal\"."_s}},
        {"empty name",
         u""_s,
         u"Terminal"_s,
         {u"No font name was given; the zone list keeps the font \"Terminal\"."_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made afresh for each case, since chooseListFont writes the result into it.
        ListFontSettings chosen = old;
        QStringList said;
        bool accepted = false;
        whileShown(
            [&](ListFontDialog& f) {
                typeInto(*fontNameBox(f), c.typedName);
                typeInto(*fontSizeBox(f), u"10.5"_s);
                QTest::mouseClick(boldBox(f), Qt::LeftButton);
                QTest::mouseClick(italicBox(f), Qt::LeftButton);
                QTest::mouseClick(underlineBox(f), Qt::LeftButton);
                okButton(f)->click();
            },
            [&] {
                accepted = chooseListFont(nullptr, chosen,
                                          [&](const QString& line) { said.append(line); });
            });
        // An unusable name doesn't turn the whole choice down: the dialog is still accepted, and
        // the size and styles are taken while the old font stays.
        EXPECT_TRUE(accepted);
        // The name kept is the one in the settings, "Terminal", and not the substitute that the
        // dialog shows for it on opening.
        EXPECT_EQ(chosen.font, c.keptFont);
        EXPECT_DOUBLE_EQ(chosen.size, 10.5);
        EXPECT_TRUE(chosen.bold);
        EXPECT_FALSE(chosen.italic);
        EXPECT_TRUE(chosen.underline);
        EXPECT_FALSE(chosen.strikethru);
        EXPECT_EQ(said, c.said);
    }
}

TEST(FontBox, ASizeTheBoxDoesNotOfferIsRefusedInTheDialogWithItsRange)
{
    const ListFontSettings old{someInstalledFont(), 9, false, false, false, false};
    // The limits themselves, 1 and 120, are accepted, and 0.5 and 121 just outside them are
    // refused. 1e300 is a valid number, so it is the range that stops it. 8.25 passes without
    // being in the list: what counts is the range, not the rows.
    const struct
    {
        QString typed;
        bool refused;
    } cases[] = {
        {u"big"_s, true},  {u""_s, true},    {u"0"_s, true},     {u"0.5"_s, true},
        {u"-4"_s, true},   {u"121"_s, true}, {u"1e300"_s, true}, {u"1"_s, false},
        {u"120"_s, false}, {u"8.25"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ListFontSettings chosen = old;
        whileShown(
            [&](ListFontDialog& f) {
                // A widget has the keyboard focus only in the active window, so the hasFocus check
                // further down depends on this wait.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                QLabel* error = FindControl<QLabel>(f, "sizeErrorLabel");
                EXPECT_FALSE(error->isVisible());
                typeInto(*fontSizeBox(f), c.typed);
                QTest::keyClick(fontSizeBox(f)->lineEdit(), Qt::Key_Return);
                // Return acts as OK: a refused size leaves the dialog open, an accepted one has
                // closed it by now.
                EXPECT_EQ(f.isVisible(), c.refused);
                if (!c.refused) {
                    // The dialog is already closed with its answer, so there is no error to look
                    // at and nothing to put right.
                    return;
                }
                EXPECT_TRUE(error->isVisible());
                EXPECT_EQ(error->text(), u"The size must be a number from 1 to 120."_s);
                // The focus is back in the size box, ready for the correction.
                EXPECT_TRUE(fontSizeBox(f)->hasFocus());
                // Put right, the error goes and OK closes the dialog.
                typeInto(*fontSizeBox(f), u"12"_s);
                // Typing a usable size clears the error by itself, before OK is pressed.
                EXPECT_FALSE(error->isVisible());
                okButton(f)->click();
            },
            [&] {
                // Every case ends in acceptance, the refused ones after their correction. The font
                // is an installed one and size errors stay inside the dialog, so any status line
                // is a failure.
                EXPECT_TRUE(chooseListFont(nullptr, chosen, [](const QString& line) {
                    ADD_FAILURE() << line.toStdString();
                }));
            });
        // The refused cases end with the corrected 12, the others with their own number: "8.25"
        // gives 8.25.
        EXPECT_DOUBLE_EQ(chosen.size, c.refused ? 12 : c.typed.toDouble());
    }
}

TEST(FontBox, ChosenFontReachesTheSettingsFileAndCancelChangesNothing)
{
    const QString font = someInstalledFont();
    AppSettings settings;
    applyDefaults(settings, {QRect(0, 0, 1920, 1080), u"Pilot"_s, u"pw"_s, u""_s});
    settings.window.listFont = {u"Terminal"_s, 8.25, false, false, false, true};
    // A copy, because chooseListFont works directly on the settings' own listFont.
    const ListFontSettings before = settings.window.listFont;
    const auto noStatus = [](const QString& line) { ADD_FAILURE() << line.toStdString(); };

    whileShown([](ListFontDialog& f) { cancelButton(f)->click(); },
               [&] { EXPECT_FALSE(chooseListFont(nullptr, settings.window.listFont, noStatus)); });
    EXPECT_EQ(settings.window.listFont.font, before.font);
    // Compared exactly: after a cancel the number must be the same one, not a value that went
    // through text and back.
    EXPECT_EQ(settings.window.listFont.size, before.size);
    EXPECT_EQ(settings.window.listFont.strikethru, before.strikethru);

    whileShown(
        [&](ListFontDialog& f) {
            // The second dialog opens on 8.25, the size that the cancelled one had to leave in
            // place.
            EXPECT_EQ(fontSizeBox(f)->currentText(), u"8.25"_s);
            typeInto(*fontNameBox(f), font);
            typeInto(*fontSizeBox(f), u"10.5"_s);
            QTest::mouseClick(italicBox(f), Qt::LeftButton);
            // Enter in the font name box accepts the dialog too, as it does in the size box.
            QTest::keyClick(fontNameBox(f)->lineEdit(), Qt::Key_Return);
        },
        [&] { EXPECT_TRUE(chooseListFont(nullptr, settings.window.listFont, noStatus)); });

    ProfileStore ini(u"unused.ini"_s);
    // The values are read back through the same ProfileStore object as text: the size with a
    // decimal point, the flags as "True" or "False". Italic was ticked here, strikethru was set
    // from the start and bold was never touched.
    writeSettingsTo(settings, ini);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Font"_s, u""_s), font);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Size"_s, u""_s), u"10.5"_s);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Italic"_s, u""_s), u"True"_s);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Strikethru"_s, u""_s), u"True"_s);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Bold"_s, u""_s), u"False"_s);
}

TEST(FontBox, IsAFixedDialogCentredOnItsScreen)
{
    askFont({u"Terminal"_s, u"9"_s}, [](ListFontDialog& f) {
        // Equal minimum and maximum sizes are what keep the window from being resized.
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        // The hint combines the minimise and maximise bits, so the result is zero only if neither
        // button is asked for.
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_EQ(fontSizeLabel(f)->text(), u"Size:"_s);
        EXPECT_EQ(underlineBox(f)->text(), u"Underlined"_s);
        EXPECT_EQ(sampleLabel(f)->parentWidget(), fontSampleGroup(f));
        EXPECT_TRUE(okButton(f)->isDefault());
        // The centre of the full screen, not of the part left free by panels.
        const QPoint centre = f.screen()->geometry().center();
        // The horizontal and vertical offsets are added up, which leaves room for rounding to
        // whole pixels: one off both ways makes 2 and passes, two and one make 3 and fail. The
        // frame is measured, so the title bar counts.
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2);
        cancelButton(f)->click();
    });
}
