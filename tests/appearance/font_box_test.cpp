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
    DialogDriver::answer<ListFontDialog>(call, act);
}

// Asks through ListFontDialog::getFont from start; an answer of nothing is a cancel.
std::optional<FontChoice> askFont(const FontChoice& start, const Act& act)
{
    std::optional<FontChoice> answer;
    whileShown(act, [&] { answer = ListFontDialog::getFont(nullptr, u"Fonts"_s, start, 120); });
    return answer;
}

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
    combo.lineEdit()->selectAll();
    QTest::keyClick(combo.lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo.lineEdit(), text);
}

QString someInstalledFont()
{
    const QStringList families = QFontDatabase::families();
    return families.isEmpty() ? QString() : families.last();
}

} // namespace

TEST(FontBox, OffersEveryInstalledFontSortedAndTheSizesUpToTheLargest)
{
    const QStringList installed = QFontDatabase::families();
    ASSERT_FALSE(installed.isEmpty()) << "the test needs at least one installed font";
    askFont({u"x"_s, u"9"_s}, [&](ListFontDialog& f) {
        const QStringList names = itemsOf(*fontNameBox(f));
        EXPECT_EQ(names.size(), installed.size());
        for (const QString& family : installed) {
            EXPECT_TRUE(names.contains(family)) << family.toStdString();
        }
        for (qsizetype i = 1; i < names.size(); ++i) {
            EXPECT_LE(QString::compare(names[i - 1], names[i], Qt::CaseInsensitive), 0)
                << names[i - 1].toStdString() << " before " << names[i].toStdString();
        }
        QStringList sizes;
        for (int size = 1; size <= 120; ++size) {
            sizes.append(QString::number(size));
        }
        EXPECT_EQ(itemsOf(*fontSizeBox(f)), sizes);
        cancelButton(f)->click();
    });
}

TEST(FontBox, OpensOnTheCurrentFontWhateverItsLetterCase)
{
    const QString font = someInstalledFont();
    ASSERT_FALSE(font.isEmpty());
    const struct
    {
        const char* name;
        FontChoice start;
        QString shownName;
        QString shownSize;
    } cases[] = {
        {"other case", {font.toUpper(), u"8.25"_s, true, false, true, false}, font, u"8.25"_s},
        {"as installed", {font, u"9"_s, false, true, false, true}, font, u"9"_s},
        {"not installed", {u"Terminal"_s, u"10.5"_s}, u""_s, u"10.5"_s},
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
            if (!c.shownName.isEmpty()) {
                EXPECT_EQ(sample.family(), c.shownName);
            }
            cancelButton(f)->click();
        });
    }
}

TEST(FontBox, SampleFollowsPicksAndTicksButNotTyping)
{
    askFont({someInstalledFont(), u"12"_s}, [](ListFontDialog& f) {
        const QFont before = sampleLabel(f)->font();
        typeInto(*fontSizeBox(f), u"33"_s);
        typeInto(*fontNameBox(f), u"Typed Name"_s);
        EXPECT_EQ(sampleLabel(f)->font(), before);

        // A pick from the size list by keyboard is a click.
        fontSizeBox(f)->setFocus();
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
        QTest::mouseClick(boldBox(f), Qt::LeftButton);
        EXPECT_FALSE(sampleLabel(f)->font().bold());

        // A size that is no number leaves the sample's size alone.
        const double size = sampleLabel(f)->font().pointSizeF();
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
        ASSERT_EQ(answer.has_value(), c.accepted);
        if (c.accepted) {
            // The name box was left empty (Terminal is not installed) and is given back so.
            EXPECT_EQ(answer->name, u""_s);
            EXPECT_EQ(answer->size, u"10.5"_s);
            EXPECT_TRUE(answer->bold);
        }
    }
}

TEST(FontBox, ListFontTakesWhatIsUsableAndSaysWhatIsKept)
{
    const QString font = someInstalledFont();
    const ListFontSettings old{u"Terminal"_s, 9, false, true, false, false};
    const struct
    {
        const char* name;
        QString typedName;
        QString typedSize;
        QString keptFont;
        double keptSize;
        QStringList said;
    } cases[] = {
        {"installed name in other case and a size typed by hand",
         font.toLower(),
         u"10.5"_s,
         font,
         10.5,
         {}},
        {"name not installed",
         u"No Such Font 7"_s,
         u"12"_s,
         u"Terminal"_s,
         12,
         {u"The font \"No Such Font 7\" is not installed; the zone list keeps the font "
          "\"Terminal\"."_s}},
        {"empty name",
         u""_s,
         u"14"_s,
         u"Terminal"_s,
         14,
         {u"No font name was given; the zone list keeps the font \"Terminal\"."_s}},
        {"size not a number",
         font,
         u"big"_s,
         font,
         9,
         {u"The font size \"big\" is not a number of points from above 0 to 2160; the zone "
          "list keeps the size 9."_s}},
        {"size zero", font, u"0"_s, font, 9, {}},
        {"size negative", font, u"-4"_s, font, 9, {}},
        {"size past any screen", font, u"1e300"_s, font, 9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListFontSettings chosen = old;
        QStringList said;
        bool accepted = false;
        whileShown(
            [&](ListFontDialog& f) {
                typeInto(*fontNameBox(f), c.typedName);
                typeInto(*fontSizeBox(f), c.typedSize);
                QTest::mouseClick(boldBox(f), Qt::LeftButton);
                QTest::mouseClick(italicBox(f), Qt::LeftButton);
                QTest::mouseClick(underlineBox(f), Qt::LeftButton);
                okButton(f)->click();
            },
            [&] {
                accepted = chooseListFont(nullptr, chosen,
                                          [&](const QString& line) { said.append(line); });
            });
        EXPECT_TRUE(accepted);
        EXPECT_EQ(chosen.font, c.keptFont);
        EXPECT_DOUBLE_EQ(chosen.size, c.keptSize);
        EXPECT_TRUE(chosen.bold);
        EXPECT_FALSE(chosen.italic);
        EXPECT_TRUE(chosen.underline);
        EXPECT_FALSE(chosen.strikethru);
        if (c.said.isEmpty()) {
            // A refused size is reported even when no wording is pinned here.
            EXPECT_EQ(said.size(), c.keptSize == 9 ? 1 : 0) << said.join(u'|').toStdString();
        } else {
            EXPECT_EQ(said, c.said);
        }
    }
}

TEST(FontBox, ChosenFontReachesTheSettingsFileAndCancelChangesNothing)
{
    const QString font = someInstalledFont();
    AppSettings settings;
    applyDefaults(settings, {QRect(0, 0, 1920, 1080), u"Pilot"_s, u"pw"_s, u""_s});
    settings.window.listFont = {u"Terminal"_s, 8.25, false, false, false, true};
    const ListFontSettings before = settings.window.listFont;
    const auto noStatus = [](const QString& line) { ADD_FAILURE() << line.toStdString(); };

    whileShown([](ListFontDialog& f) { cancelButton(f)->click(); },
               [&] { EXPECT_FALSE(chooseListFont(nullptr, settings.window.listFont, noStatus)); });
    EXPECT_EQ(settings.window.listFont.font, before.font);
    EXPECT_EQ(settings.window.listFont.size, before.size);
    EXPECT_EQ(settings.window.listFont.strikethru, before.strikethru);

    whileShown(
        [&](ListFontDialog& f) {
            EXPECT_EQ(fontSizeBox(f)->currentText(), u"8.25"_s);
            typeInto(*fontNameBox(f), font);
            typeInto(*fontSizeBox(f), u"10.5"_s);
            QTest::mouseClick(italicBox(f), Qt::LeftButton);
            QTest::keyClick(fontNameBox(f)->lineEdit(), Qt::Key_Return);
        },
        [&] { EXPECT_TRUE(chooseListFont(nullptr, settings.window.listFont, noStatus)); });

    ProfileStore ini(u"unused.ini"_s);
    writeSettingsTo(settings, ini);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Font"_s, u""_s), font);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Size"_s, u""_s), u"10.5"_s);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Italic"_s, u""_s), u"True"_s);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Strikethru"_s, u""_s), u"True"_s);
    EXPECT_EQ(ini.readValue(u"Fonts"_s, u"Bold"_s, u""_s), u"False"_s);
}

TEST(FontBox, FollowsItsLayout)
{
    askFont({u"Terminal"_s, u"9"_s}, [](ListFontDialog& f) {
        // 6630 x 3255 twips are 442 x 217 pixels, frame included.
        EXPECT_EQ(f.frameGeometry().size(), QSize(442, 217));
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_EQ(fontNameBox(f)->geometry(), QRect(8, 25, 218, 21));
        EXPECT_EQ(fontSizeBox(f)->geometry(), QRect(232, 25, 55, 21));
        EXPECT_EQ(fontSampleGroup(f)->geometry(), QRect(8, 82, 297, 127));
        EXPECT_EQ(sampleLabel(f)->geometry(), QRect(8, 18, 281, 103));
        EXPECT_EQ(okButton(f)->geometry(), QRect(340, 20, 90, 24));
        EXPECT_EQ(cancelButton(f)->geometry(), QRect(340, 49, 90, 24));
        EXPECT_EQ(italicBox(f)->pos(), QPoint(65, 57));
        EXPECT_EQ(fontSizeLabel(f)->text(), u"Size:"_s);
        EXPECT_EQ(underlineBox(f)->text(), u"Underlined"_s);
        EXPECT_TRUE(okButton(f)->isDefault());
        const QPoint centre = f.screen()->geometry().center();
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2);
        cancelButton(f)->click();
    });
}
