// The download row's controls over a real controller, without a window: the automatic
// download's button, entry and timer in step, a server that answered kept once, and the
// button's caption and colour following the controller.
#include "app/DownloadControls.h"
#include "app/MainWindowUi.h"
#include "settings/AppSettings.h"
#include "support/FakeMessageBoxes.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

class DownloadControlsTest : public ::testing::Test
{
protected:
    // The row's controls and the menus, as the window makes them.
    static MainWindowUi makeUi(QWidget& window, QMenuBar& bar)
    {
        MainWindowUi ui;
        ui.directoryServerBox = new QComboBox(&window);
        ui.directoryServerBox->setEditable(true);
        ui.directoryServerBox->addItems({u"sscentral.example"_s, u"ds.example"_s});
        ui.downloadButton = new QPushButton(u"Download"_s, &window);
        ui.downloadButton->setCheckable(true);
        ui.autoDownloadButton = new QPushButton(&window);
        ui.autoDownloadButton->setCheckable(true);
        ui.createMenus(&bar);
        return ui;
    }

    QWidget window;
    QMenuBar bar;
    MainWindowUi ui = makeUi(window, bar);
    ZoneTable zones;
    DownloadController download{zones, [] { return MergeLists{}; }};
    ProgramOptions options;
    test::FakeMessageBoxes boxes;
    DownloadControls controls{download, options, boxes, ui, &window};
};

TEST_F(DownloadControlsTest, TheAutoDownloadButtonEntryAndTimerMoveTogether)
{
    ui.autoDownloadButton->click();
    EXPECT_TRUE(ui.actionAutoDownload->isChecked());
    EXPECT_TRUE(download.autoDownloadTimer().isActive());

    ui.actionAutoDownload->trigger();
    EXPECT_FALSE(ui.autoDownloadButton->isChecked());
    EXPECT_FALSE(download.autoDownloadTimer().isActive());

    // The settings check the entry; the button and the timer follow once told.
    ui.actionAutoDownload->setChecked(true);
    controls.autoDownloadChanged();
    EXPECT_TRUE(ui.autoDownloadButton->isChecked());
    EXPECT_TRUE(download.autoDownloadTimer().isActive());
}

TEST_F(DownloadControlsTest, AServerThatAnsweredIsKeptOnceAndTheButtonFollowsTheController)
{
    for (const QString& typed : {u"New.Example"_s, u"new.example"_s, u"DS.EXAMPLE"_s}) {
        ui.directoryServerBox->setEditText(typed);
        Q_EMIT download.serverAnswered();
    }
    EXPECT_EQ(ui.directoryServerBox->count(), 3) << "once, in any case";
    EXPECT_EQ(ui.directoryServerBox->itemText(2), u"New.Example"_s);

    Q_EMIT download.captionChanged(u"Stop download"_s);
    EXPECT_EQ(ui.downloadButton->text(), u"Stop download"_s);
    const QColor standard = ui.downloadButton->palette().color(QPalette::ButtonText);
    Q_EMIT download.colorChanged(DownloadColor::Red);
    EXPECT_EQ(controls.color(), DownloadColor::Red);
    EXPECT_NE(ui.downloadButton->palette().color(QPalette::ButtonText), standard);
    Q_EMIT download.colorChanged(DownloadColor::Normal);
    EXPECT_EQ(ui.downloadButton->palette().color(QPalette::ButtonText), standard);
}

} // namespace
