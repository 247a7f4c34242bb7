// A player's own zone, a zone's port fixed by hand, and the list's font and colours, through
// the Edit and Options menus of the real window, and all of it there after a restart.
#include "MainWindowFixture.h"

#include "app/ZoneListView.h"
#include "appearance/BasicColorBox.h"
#include "appearance/ColorPaletteDialog.h"
#include "appearance/FontChoice.h"
#include "appearance/ListFontDialog.h"
#include "dialogs/EditZoneDialog.h"
#include "game/ZoneFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zonarium;
using ZoneEditorAndLook = zonarium::test::MainWindowFixture;
using zonarium::test::DialogDriver;

namespace {

// Acts on the modal dialog of this type once its own event loop is up and waiting.
template <typename Dialog> void Answer(std::function<void(Dialog&)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " was open";
            return;
        }
        act(*dialog);
    });
}

} // namespace

TEST_F(ZoneEditorAndLook, OwnZoneEditedPortFontAndColoursSurviveARestart)
{
    addZones({u"Alpha"_s, u"Beta"_s});

    Answer<EditZoneDialog>([](EditZoneDialog& editor) {
        const DialogDriver d(editor);
        d.control<QLineEdit>("zoneNameEdit")->setText(u"My Zone"_s);
        d.click("okButton");
    });
    driver().trigger("actionAddCustomZone");
    ASSERT_EQ(window->zones().count(), 3);
    EXPECT_EQ(window->zones().at(2).name, u"My Zone"_s);
    EXPECT_EQ(window->zones().at(2).address, u"127.0.0.1"_s);
    EXPECT_EQ(window->zones().at(2).port, 3600);
    EXPECT_EQ(driver().zoneList()->listIndex(), 2);

    driver().select(0);
    Answer<EditZoneDialog>([](EditZoneDialog& editor) {
        const DialogDriver d(editor);
        d.control<QSpinBox>("portEdit")->setValue(5005);
        d.click("okButton");
    });
    driver().trigger("actionEditZone");
    EXPECT_EQ(window->zones().at(0).port, 5005);
    EXPECT_EQ(window->zones().at(0).name, u"Alpha"_s);

    // As the dialog lists it: a family two foundries make carries no "[foundry]" there.
    const QString family = installedFontNames().value(0);
    ASSERT_FALSE(family.isEmpty());
    Answer<ListFontDialog>([&family](ListFontDialog& box) {
        const DialogDriver d(box);
        d.control<QComboBox>("fontNameBox")->setCurrentText(family);
        d.control<QComboBox>("fontSizeBox")->setCurrentText(u"14"_s);
        d.control<QCheckBox>("boldBox")->setChecked(true);
        d.click("okButton");
    });
    driver().trigger("actionFonts");

    // Back colour from the grid, fore colour from the sliders: red 1, green 2, blue 3.
    Answer<ColorPaletteDialog>([](ColorPaletteDialog& palette) {
        const DialogDriver d(palette);
        auto* box = d.control<BasicColorBox>("basicColorBox17");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        d.click("okButton");
    });
    driver().trigger("actionBackColor");
    Answer<ColorPaletteDialog>([](ColorPaletteDialog& palette) {
        const DialogDriver d(palette);
        d.control<QScrollBar>("redSlider")->setValue(1);
        d.control<QScrollBar>("greenSlider")->setValue(2);
        d.control<QScrollBar>("blueSlider")->setValue(3);
        // The preview shows the new text colour on the back colour chosen before.
        const QPalette preview = d.control<QLabel>("previewSample")->palette();
        EXPECT_EQ(preview.color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(preview.color(QPalette::WindowText), QColor(1, 2, 3));
        d.click("okButton");
    });
    driver().trigger("actionForeColor");
    const QColor back = driver().zoneList()->palette().color(QPalette::Base);
    EXPECT_EQ(back, QColor(255, 0, 0)) << "the basic colour of box 17";

    window->saveSettings();
    startWindow();
    ASSERT_EQ(window->zones().count(), 3);
    EXPECT_EQ(window->zones().at(0).port, 5005);
    EXPECT_EQ(window->zones().at(2).name, u"My Zone"_s);
    const QFont font = driver().zoneList()->font();
    EXPECT_EQ(font.family(), family);
    EXPECT_EQ(font.pointSizeF(), 14.0);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(driver().zoneList()->palette().color(QPalette::Base), back);
    EXPECT_EQ(driver().zoneList()->palette().color(QPalette::Text), QColor(1, 2, 3));
    EXPECT_EQ(fileBytes(settingsPath()).contains("Fore Color=197121"), true);
}

// A zone typed into Add Custom Zone goes into Favorite.lst as the same zone: its commas and
// line breaks change no field the game reads, and a port out of range is refused first.
TEST_F(ZoneEditorAndLook, AnOwnZoneKeepsTheFieldsOfFavoriteLst)
{
    addZones({u"Alpha"_s});
    Answer<EditZoneDialog>([](EditZoneDialog& editor) {
        const DialogDriver d(editor);
        d.control<QLineEdit>("zoneNameEdit")->setText(u"Mine,6.6.6.6,7000 ,"_s);
        auto* description = d.control<QPlainTextEdit>("descriptionEdit");
        description->setFocus();
        QTest::keyClicks(description, u"first"_s);
        QTest::keyClick(description, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(description, u"Beta,1.2.3.4,1"_s);
        d.control<QLineEdit>("addressEdit")->setText(u"10.0.0.9"_s);
        auto* port = d.control<QSpinBox>("portEdit");
        port->selectAll();
        QTest::keyClick(port, Qt::Key_Delete);
        d.click("okButton");
        ASSERT_TRUE(editor.isVisible()) << "an empty port was taken";
        QTest::keyClicks(port, u"70010"_s);
        EXPECT_EQ(port->value(), 7001) << "the box took a port past 65535";
        d.click("okButton");
    });
    driver().trigger("actionAddCustomZone");
    ASSERT_EQ(fakes.messageBoxes->asked().size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->asked()[0].text, u"The port must be a number from 0 to 65535."_s);
    ASSERT_EQ(window->zones().count(), 2);

    const QByteArray favorite = favoriteListBytes(window->zones().at(1));
    EXPECT_EQ(favorite,
              QByteArray("Mine 6.6.6.6 7000  ,10.0.0.9, 7001 \r\n#first Beta,1.2.3.4,1\r\n"));
    const ZoneFileContents read = readZoneFile(favorite, ZoneFileKind::FavoriteLst);
    ASSERT_EQ(read.zones.size(), 1u);
    EXPECT_EQ(read.zones[0].address, u"10.0.0.9"_s);
    EXPECT_EQ(read.zones[0].port, 7001);
    EXPECT_EQ(read.zones[0].description, u"first Beta,1.2.3.4,1"_s);
}
