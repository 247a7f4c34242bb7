// The font chooser, driven offscreen as a person would: the real modal dialog, answered by a
// timer, and the choice carried into the settings file.
#include "appearance/FontChoice.h"
#include "appearance/MyFontBox.h"
#include "appearance/ListFontDialog.h"
#include "settings/AppSettings.h"
#include "settings/ProfileStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

using Act = std::function<void(ListFontDialog&)>;

struct FontCall
{
    QString FontName;
    QString FontSize;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethru = false;
    int Result = -1;
};

ListFontDialog* shownFontBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<ListFontDialog*>(widget); form && form->isVisible()) {
            return form;
        }
    }
    return nullptr;
}

// Runs call; once the dialog is up, act handles it and is expected to end it.
void whileShown(const Act& act, const std::function<void()>& call)
{
    QPointer<ListFontDialog> seen;
    QTimer::singleShot(0, [&] {
        ListFontDialog* form = shownFontBox();
        if (form == nullptr) {
            ADD_FAILURE() << "no font box is shown";
            return;
        }
        seen = form;
        EXPECT_EQ(QApplication::activeModalWidget(), form);
        act(*form);
        if (form->isVisible()) {
            ADD_FAILURE() << "the font box is still open";
            form->reject();
        }
    });
    call();
    EXPECT_TRUE(seen.isNull()) << "the dialog outlived the call";
}

FontCall askFont(FontCall call, const Act& act)
{
    whileShown(act, [&] {
        MyFontBox(nullptr, u"Fonts"_s, call.FontName, call.FontSize, 120, call.Bold, call.Italic,
                  call.Underline, call.Strikethru, call.Result);
    });
    return call;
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
        const QStringList names = itemsOf(*f.m_fontNameBox);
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
        EXPECT_EQ(itemsOf(*f.m_fontSizeBox), sizes);
        f.m_cancelButton->click();
    });
}

TEST(FontBox, OpensOnTheCurrentFontWhateverItsLetterCase)
{
    const QString font = someInstalledFont();
    ASSERT_FALSE(font.isEmpty());
    const struct
    {
        const char* name;
        FontCall start;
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
            EXPECT_EQ(f.m_fontNameBox->currentText(), c.shownName);
            EXPECT_EQ(f.m_fontSizeBox->currentText(), c.shownSize);
            EXPECT_EQ(f.m_boldBox->isChecked(), c.start.Bold);
            EXPECT_EQ(f.m_italicBox->isChecked(), c.start.Italic);
            EXPECT_EQ(f.m_underlineBox->isChecked(), c.start.Underline);
            EXPECT_EQ(f.m_strikeOutBox->isChecked(), c.start.Strikethru);
            // The sample starts out as the boxes stand.
            const QFont sample = f.m_sampleLabel->font();
            EXPECT_DOUBLE_EQ(sample.pointSizeF(), c.shownSize.toDouble());
            EXPECT_EQ(sample.bold(), c.start.Bold);
            EXPECT_EQ(sample.underline(), c.start.Underline);
            EXPECT_EQ(sample.strikeOut(), c.start.Strikethru);
            if (!c.shownName.isEmpty()) {
                EXPECT_EQ(sample.family(), c.shownName);
            }
            f.m_cancelButton->click();
        });
    }
}

TEST(FontBox, SampleFollowsPicksAndTicksButNotTyping)
{
    askFont({someInstalledFont(), u"12"_s}, [](ListFontDialog& f) {
        const QFont before = f.m_sampleLabel->font();
        typeInto(*f.m_fontSizeBox, u"33"_s);
        typeInto(*f.m_fontNameBox, u"Typed Name"_s);
        EXPECT_EQ(f.m_sampleLabel->font(), before);

        // A pick from the size list by keyboard is a click.
        f.m_fontSizeBox->setFocus();
        QTest::keyClick(f.m_fontSizeBox, Qt::Key_Down);
        const QString picked = f.m_fontSizeBox->currentText();
        EXPECT_NE(picked, u"33"_s);
        EXPECT_DOUBLE_EQ(f.m_sampleLabel->font().pointSizeF(), picked.toDouble());
        // The typed name went to the sample with that click, as the box now reads it.
        EXPECT_EQ(f.m_sampleLabel->font().family(), u"Typed Name"_s);

        QTest::mouseClick(f.m_boldBox, Qt::LeftButton);
        EXPECT_TRUE(f.m_sampleLabel->font().bold());
        QTest::mouseClick(f.m_strikeOutBox, Qt::LeftButton);
        EXPECT_TRUE(f.m_sampleLabel->font().strikeOut());
        QTest::mouseClick(f.m_boldBox, Qt::LeftButton);
        EXPECT_FALSE(f.m_sampleLabel->font().bold());

        // A size that is no number leaves the sample's size alone.
        const double size = f.m_sampleLabel->font().pointSizeF();
        typeInto(*f.m_fontSizeBox, u"big"_s);
        QTest::mouseClick(f.m_italicBox, Qt::LeftButton);
        EXPECT_TRUE(f.m_sampleLabel->font().italic());
        EXPECT_DOUBLE_EQ(f.m_sampleLabel->font().pointSizeF(), size);
        f.m_cancelButton->click();
    });
}

TEST(FontBox, TheWayItIsClosedDecidesTheAnswer)
{
    const QString font = someInstalledFont();
    const FontCall start{u"Terminal"_s, u"9"_s};
    // Each act types a new size, ticks bold and leaves the dialog its own way.
    const auto change = [](ListFontDialog& f) {
        typeInto(*f.m_fontSizeBox, u"10.5"_s);
        QTest::mouseClick(f.m_boldBox, Qt::LeftButton);
    };
    const struct
    {
        const char* name;
        Act leave;
        bool accepted;
    } cases[] = {
        {"OK", [](ListFontDialog& f) { f.m_okButton->click(); }, true},
        {"Enter in the size box",
         [](ListFontDialog& f) { QTest::keyClick(f.m_fontSizeBox->lineEdit(), Qt::Key_Return); }, true},
        {"Cancel", [](ListFontDialog& f) { f.m_cancelButton->click(); }, false},
        {"Esc", [](ListFontDialog& f) { QTest::keyClick(f.m_fontSizeBox->lineEdit(), Qt::Key_Escape); },
         false},
        {"close box", [](ListFontDialog& f) { f.close(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FontCall answer = askFont(start, [&](ListFontDialog& f) {
            change(f);
            c.leave(f);
        });
        EXPECT_EQ(answer.Result, c.accepted ? 1 : 0);
        // The name box was left empty (Terminal is not installed) and is given back as it was.
        EXPECT_EQ(answer.FontName, c.accepted ? u""_s : u"Terminal"_s);
        EXPECT_EQ(answer.FontSize, c.accepted ? u"10.5"_s : u"9"_s);
        EXPECT_EQ(answer.Bold, c.accepted);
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
        int result = -1;
        whileShown(
            [&](ListFontDialog& f) {
                typeInto(*f.m_fontNameBox, c.typedName);
                typeInto(*f.m_fontSizeBox, c.typedSize);
                QTest::mouseClick(f.m_boldBox, Qt::LeftButton);
                QTest::mouseClick(f.m_italicBox, Qt::LeftButton);
                QTest::mouseClick(f.m_underlineBox, Qt::LeftButton);
                f.m_okButton->click();
            },
            [&] {
                result = ChooseListFont(nullptr, chosen,
                                        [&](const QString& line) { said.append(line); });
            });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(chosen.Font, c.keptFont);
        EXPECT_DOUBLE_EQ(chosen.Size, c.keptSize);
        EXPECT_TRUE(chosen.Bold);
        EXPECT_FALSE(chosen.Italic);
        EXPECT_TRUE(chosen.Underline);
        EXPECT_FALSE(chosen.Strikethru);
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
    ApplyDefaultSettings(settings, {QRect(0, 0, 1920, 1080), u"Pilot"_s, u"pw"_s, u""_s});
    settings.Window.ListFont = {u"Terminal"_s, 8.25, false, false, false, true};
    const ListFontSettings before = settings.Window.ListFont;
    const auto noStatus = [](const QString& line) { ADD_FAILURE() << line.toStdString(); };

    whileShown([](ListFontDialog& f) { f.m_cancelButton->click(); },
               [&] { EXPECT_EQ(ChooseListFont(nullptr, settings.Window.ListFont, noStatus), 0); });
    EXPECT_EQ(settings.Window.ListFont.Font, before.Font);
    EXPECT_EQ(settings.Window.ListFont.Size, before.Size);
    EXPECT_EQ(settings.Window.ListFont.Strikethru, before.Strikethru);

    whileShown(
        [&](ListFontDialog& f) {
            EXPECT_EQ(f.m_fontSizeBox->currentText(), u"8.25"_s);
            typeInto(*f.m_fontNameBox, font);
            typeInto(*f.m_fontSizeBox, u"10.5"_s);
            QTest::mouseClick(f.m_italicBox, Qt::LeftButton);
            QTest::keyClick(f.m_fontNameBox->lineEdit(), Qt::Key_Return);
        },
        [&] { EXPECT_EQ(ChooseListFont(nullptr, settings.Window.ListFont, noStatus), 1); });

    ProfileStore ini(u"unused.ini"_s);
    SaveSettings(settings, ini);
    EXPECT_EQ(ini.ReadINI(u"Fonts"_s, u"Font"_s, u""_s), font);
    EXPECT_EQ(ini.ReadINI(u"Fonts"_s, u"Size"_s, u""_s), u"10.5"_s);
    EXPECT_EQ(ini.ReadINI(u"Fonts"_s, u"Italic"_s, u""_s), u"True"_s);
    EXPECT_EQ(ini.ReadINI(u"Fonts"_s, u"Strikethru"_s, u""_s), u"True"_s);
    EXPECT_EQ(ini.ReadINI(u"Fonts"_s, u"Bold"_s, u""_s), u"False"_s);
}

TEST(FontBox, FollowsItsLayout)
{
    askFont({u"Terminal"_s, u"9"_s}, [](ListFontDialog& f) {
        // 6630 x 3255 twips are 442 x 217 pixels, frame included.
        EXPECT_EQ(f.frameGeometry().size(), QSize(442, 217));
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_EQ(f.m_fontNameBox->geometry(), QRect(8, 25, 218, 21));
        EXPECT_EQ(f.m_fontSizeBox->geometry(), QRect(232, 25, 55, 21));
        EXPECT_EQ(f.F1->geometry(), QRect(8, 82, 297, 127));
        EXPECT_EQ(f.m_sampleLabel->geometry(), QRect(8, 18, 281, 103));
        EXPECT_EQ(f.m_okButton->geometry(), QRect(340, 20, 90, 24));
        EXPECT_EQ(f.m_cancelButton->geometry(), QRect(340, 49, 90, 24));
        EXPECT_EQ(f.m_italicBox->pos(), QPoint(65, 57));
        EXPECT_EQ(f.L2->text(), u"Size:"_s);
        EXPECT_EQ(f.m_underlineBox->text(), u"Underlined"_s);
        EXPECT_TRUE(f.m_okButton->isDefault());
        const QPoint centre = f.screen()->geometry().center();
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2);
        f.m_cancelButton->click();
    });
}
