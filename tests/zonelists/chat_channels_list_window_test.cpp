// The chat channels list's own part: the channel box and its list, channels added and removed
// ignoring case, and the picture that shakes and comes back to its place.
#include "ZoneListWindowDriver.h"

#include "dialogs/PictureButton.h"

#include <QAbstractItemView>
#include <QMoveEvent>

#include <vector>

using namespace Qt::StringLiterals;
using namespace zonarium;
using namespace zonarium::test;

namespace {

class ChatChannelsList : public ZoneListWindowDriver<ChannelRows>
{
protected:
    QComboBox* chatChannelBox() const { return control<QComboBox>("chatChannelBox"); }
    PictureButton* addChannelButton() const { return control<PictureButton>("addChannelButton"); }
    PictureButton* removeChannelButton() const
    {
        return control<PictureButton>("removeChannelButton");
    }
    PictureButton* channelPicture() const { return control<PictureButton>("channelPicture"); }

    // Known channels count from 0 and clcCount is their number, unlike setRows, where row 0 stands
    // apart and the count is also the last row's index. Two channels set clcCount to 2 and fill
    // entries 0 and 1.
    void setKnown(const QStringList& channels)
    {
        tables.clcCount = static_cast<int>(channels.size());
        for (int i = 0; i < channels.size(); ++i) {
            tables.knownChannels(i) = channels.at(i);
        }
    }

    QStringList known() const
    {
        QStringList channels;
        for (int i = 0; i < tables.clcCount; ++i) {
            channels << tables.knownChannels(i);
        }
        return channels;
    }

    // The old text is deleted with a key of its own because typing an empty text sends no keys and
    // would leave the box as it was.
    static void type(QComboBox* box, const QString& text)
    {
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), text);
    }
};

TEST_F(ChatChannelsList, AChannelKnownInAnyLetterCaseCannotBeAddedAndCanBeRemoved)
{
    struct Case
    {
        const char* name;
        QString typed;
        QStringList knownAfterAdd;
        QStringList knownAfterRemove;
    };
    const QStringList start{u"help"_s, u"Duel,Base"_s};
    const std::vector<Case> cases{
        {"the same text", u"Duel,Base"_s, start, {u"help"_s}},
        {"another case", u"duel,BASE"_s, start, {u"help"_s}},
        {"a new text",
         u"chat"_s,
         {u"help"_s, u"Duel,Base"_s, u"chat"_s},
         {u"help"_s, u"Duel,Base"_s}},
        {"nothing", u""_s, start, start},
    };
    // Every round adds and then removes the same text. For "duel,BASE" adding changes nothing and
    // removing takes "Duel,Base"; "chat" grows the list to three and shrinks it back to two; the
    // empty text does neither.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tables = PerZoneTables();
        setRows({u"Alpha"_s});
        setKnown(start);
        open();
        zoneList()->setCurrentRow(1);
        type(chatChannelBox(), c.typed);
        EXPECT_EQ(tables.zoneChannels(1).chatChannel, c.typed);

        QTest::mouseClick(addChannelButton(), Qt::LeftButton);
        EXPECT_EQ(known(), c.knownAfterAdd);
        QTest::mouseClick(removeChannelButton(), Qt::LeftButton);
        EXPECT_EQ(known(), c.knownAfterRemove);
        EXPECT_EQ(chatChannelBox()->count(), c.knownAfterRemove.size());
        // The pick list only: the row keeps its channel, the box shows it.
        EXPECT_EQ(tables.zoneChannels(1).chatChannel, c.typed);
        EXPECT_EQ(chatChannelBox()->currentText(), c.typed);
        // The window goes before the next round resets the tables it was opened over. The QPointer
        // then reads null, so the fixture's destructor finds nothing left to delete.
        delete this->window.data();
    }
}

TEST_F(ChatChannelsList, PickingTheThirdItemWritesItIntoTheSelectedRow)
{
    setRows({u"Alpha"_s, u"Beta"_s});
    setKnown({u"one"_s, u"two"_s, u"three"_s, u"four"_s});
    open();
    zoneList()->setCurrentRow(2);
    chatChannelBox()->showPopup();
    // Index 2 is the third of four items, so neither the first nor the last would pass for it.
    // Return in the list then makes the choice, as a player's key would.
    chatChannelBox()->view()->setCurrentIndex(chatChannelBox()->model()->index(2, 0));
    QTest::keyClick(chatChannelBox()->view(), Qt::Key_Return);

    EXPECT_EQ(chatChannelBox()->currentText(), u"three"_s);
    EXPECT_EQ(tables.zoneChannels(2).chatChannel, u"three"_s);
    EXPECT_EQ(tables.zoneChannels(1).chatChannel, u""_s);
    // The picked text is a known channel, so it can only be removed.
    EXPECT_FALSE(addChannelButton()->isEnabled());
    EXPECT_TRUE(removeChannelButton()->isEnabled());
}

// The rounding comes before the centring: 0.25 * 30 = 7.5 goes to the even 8, and 8 - 15 = -7.
// Likewise 0.75 gives 22.5, then 22, then 7, and 1/60 gives 0.5, then 0, then -15. Rounding after
// subtracting would turn 0.25 into -8.
TEST(ShakeOffset, ScalesToThirtyRoundsHalvesToEvenAndCentresOnZero)
{
    struct Case
    {
        double uniform;
        int offset;
    };
    const std::vector<Case> cases{
        {0.0, -15}, {0.5, 0}, {0.9999, 15}, {1.0 / 60.0, -15}, {0.25, -7}, {0.75, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shakeOffset(c.uniform), c.offset) << c.uniform;
    }
}

// Records where a widget is moved to.
class MoveRecorder final : public QObject
{
public:
    QList<QPoint> places;

protected:
    // Only looks on: the base filter returns false, so the widget still receives its event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            places << static_cast<QMoveEvent*>(event)->pos();
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(ChatChannelsList, TheShakeMovesThePictureAboutAndPutsItBackExactly)
{
    const std::vector<double> numbers{0.0, 0.9999, 0.5, 0.05, 0.999, 0.0};
    int draws = 0;
    // Stands in for the random source, so the shake is the same at each run. The numbers repeat
    // after the sixth, and draws counts how many were asked for.
    open([&] { return numbers[static_cast<std::size_t>(draws++) % numbers.size()]; });
    // Taken before the recorder is installed, so the recorded places are those of the shake alone.
    const QPoint home = channelPicture()->pos();
    MoveRecorder recorder;
    channelPicture()->installEventFilter(&recorder);

    QTest::mouseClick(channelPicture(), Qt::LeftButton);
    // Each move takes two numbers, one for each direction. There is no wait after the click, so
    // the shake must be over when it returns.
    EXPECT_EQ(draws, 2 * ChatChannelsWindow::ShakeMoves);
    EXPECT_EQ(channelPicture()->pos(), home);
    ASSERT_GE(recorder.places.size(), 3);
    EXPECT_EQ(recorder.places.last(), home);
    // 15 twips is a pixel: every step stays within one pixel of home.
    for (const QPoint& place : recorder.places) {
        // A step of one pixel both across and down has a length of 2, hence that limit.
        EXPECT_LE((place - home).manhattanLength(), 2) << place.x() << ',' << place.y();
    }
    // The first number is for x and the second for y: 0.0 gives -15 twips, one pixel left, and
    // 0.9999 gives 15, one pixel down.
    EXPECT_EQ(recorder.places.first(), home + QPoint(-1, 1));
}

} // namespace
