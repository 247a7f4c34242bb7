/*
 * Edits which chat channel belongs to each zone, and keeps the list of known channels offered in
 * the drop-down. The base window drives the zone rows through the overrides near the end, while
 * the handlers here write the channel box into the selected row as its text changes. The known
 * channels are entries 1 to CLCCount and the zone rows are 0 to CLZCount, so the two counters are
 * read differently. Both live in the shared tables, and a change to either shows there at once. A
 * shaking picture is added for play.
 */
#include "zonelists/frmChatChannelsList.h"

#include "core/PerZoneTables.h"
#include "core/Twips.h"
#include "dialogs/PictureButton.h"
#include "zonelists/ZoneListPictures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Positions and sizes are in twips and go through ToPixels(). At 15 twips to a pixel, 255 by 225
// is the 17 by 15 sign face and 480 is the 32-pixel picture.
constexpr int Margin = 120;
constexpr int LabelTop = 75;
constexpr int LabelHeight = 225;
constexpr int BoxTop = 330;
constexpr int BoxHeight = 315;
constexpr int ChannelWidth = 4335;
constexpr int PictureTop = 60;
constexpr int PictureWidth = 255;
constexpr int PictureHeight = 225;
constexpr int BoredSize = 480;

} // namespace

// Maps 0 to 1 onto whole offsets from -15 to 15: 0 gives -15, 0.5 gives 0 and 1 gives 15. A half
// goes to the even side, so 0.25 makes 7.5, then 8, then -7. The two end values come up half as
// often as the others, since half as wide a range rounds to them.
int ShakeOffset(double uniform)
{
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    return static_cast<int>(std::nearbyint(uniform * 30.0)) - 15;
}

// The tables are held by reference and must outlive the window. An empty random function means
// Qt's global generator; a supplied one makes the shaking repeatable.
frmChatChannelsList::frmChatChannelsList(PerZoneTables& tables, StatusLine status, Beep beep,
                                         QWidget* parent, std::function<double()> random)
    : ZoneListWindow(u"Chat Channels List"_s, ClientWidth, std::move(status), std::move(beep),
                     parent),
      m_tables(tables), m_random(std::move(random))
{
    setObjectName(u"frmChatChannelsList"_s);
    const QPixmap picture = ChannelPicture();
    setWindowIcon(QIcon(picture));

    Label1 = new QLabel(u"Chat Channel"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(ToPixels(TwipsRect{Margin, LabelTop, 1935, LabelHeight}));

    cmbChatChannel = new QComboBox(this);
    cmbChatChannel->setObjectName(u"cmbChatChannel"_s);
    setUpPickList(cmbChatChannel);
    cmbChatChannel->setGeometry(ToPixels(TwipsRect{Margin, BoxTop, ChannelWidth, BoxHeight}));

    // Lines up the minus with the right edge of the box: 120 + 4335 - 255 = 4200. The plus ends 30
    // twips before it, so it starts at 3915.
    const int deleteLeft = Margin + ChannelWidth - PictureWidth;
    imgAddChatChannel = new PictureButton(this);
    imgAddChatChannel->setObjectName(u"imgAddChatChannel"_s);
    imgAddChatChannel->setToolTip(u"Add to Chat Channel List"_s);
    SetSignFaces(*imgAddChatChannel, ButtonSign::Plus);
    imgAddChatChannel->setGeometry(ToPixels(
        TwipsRect{deleteLeft - 30 - PictureWidth, PictureTop, PictureWidth, PictureHeight}));
    imgDeleteChatChannel = new PictureButton(this);
    imgDeleteChatChannel->setObjectName(u"imgDeleteChatChannel"_s);
    imgDeleteChatChannel->setToolTip(u"Remove from Chat Channel List"_s);
    SetSignFaces(*imgDeleteChatChannel, ButtonSign::Minus);
    imgDeleteChatChannel->setGeometry(
        ToPixels(TwipsRect{deleteLeft, PictureTop, PictureWidth, PictureHeight}));

    imgIamBored = new PictureButton(this);
    imgIamBored->setObjectName(u"imgIamBored"_s);
    // All three faces are the same picture, so pressing does not change its look.
    imgIamBored->setFaces(picture, picture, picture);
    imgIamBored->setGeometry(
        ToPixels(TwipsRect{ClientWidth - Margin - BoredSize, PictureTop, BoredSize, BoredSize}));

    // The first signal comes for typing and for texts set from code, the second when the user
    // picks an item.
    connect(cmbChatChannel, &QComboBox::editTextChanged, this,
            &frmChatChannelsList::cmbChatChannel_Change);
    connect(cmbChatChannel, &QComboBox::activated, this,
            &frmChatChannelsList::cmbChatChannel_Click);
    connect(imgAddChatChannel, &PictureButton::clicked, this,
            [this] { DoAddChatChannel(cmbChatChannel->currentText()); });
    // An unknown text gives entry 0, which DoRemoveChatChannel() ignores.
    connect(imgDeleteChatChannel, &PictureButton::clicked, this,
            [this] { DoRemoveChatChannel(HaveChatChannel(cmbChatChannel->currentText())); });
    connect(imgIamBored, &PictureButton::clicked, this, &frmChatChannelsList::imgIamBored_Click);

    setTabOrder(cmbChatChannel, txtZoneName);
    setTabOrder(txtZoneName, lstZones);
    // No text change has been signalled yet, so the buttons get their first state by hand; with
    // the box still empty, the plus starts disabled.
    UpdateimgAddChatChannel();
    UpdateimgDeleteChatChannel();
}

// Known channels count from 1 and box items from 0, so entry 3 becomes item 2. Adding and removing
// rely on this fixed offset.
void frmChatChannelsList::LoadcmbChatChannel()
{
    QStringList channels;
    for (int i = 1; i <= m_tables.CLCCount; ++i) {
        channels << m_tables.KnownChannels(i);
    }
    reloadPickList(cmbChatChannel, channels);
}

// Compares without regard to case and returns the first matching entry. Entries start at 1, which
// leaves 0 free to mean not found.
qint16 frmChatChannelsList::HaveChatChannel(const QString& NewChatChannel) const
{
    const QString channel = NewChatChannel.toLower();
    for (int i = 1; i <= m_tables.CLCCount; ++i) {
        if (m_tables.KnownChannels(i).toLower() == channel) {
            return static_cast<qint16>(i);
        }
    }
    return 0;
}

// Takes a new entry first, so a full table changes neither the list nor the box. Duplicates and
// empty texts are not checked here; the plus button is disabled for them.
void frmChatChannelsList::DoAddChatChannel(const QString& NewChatChannel)
{
    const int entry = m_tables.appendKnownChannel();
    if (entry == 0) {
        report(u"Chat Channels List: the list of channels is full (%1 channels); "
               "remove one before adding another."_s.arg(PerZoneTables::Capacity));
        return;
    }
    m_tables.KnownChannels(entry) = NewChatChannel;
    cmbChatChannel->addItem(NewChatChannel);
    selectItem(cmbChatChannel, cmbChatChannel->count() - 1);
    // Selecting from code sends no activated signal, so the handler is called directly to store
    // the channel in the selected row.
    cmbChatChannel_Click();
    UpdateimgAddChatChannel();
    UpdateimgDeleteChatChannel();
}

void frmChatChannelsList::DoRemoveChatChannel(int Index)
{
    if (Index < 1 || Index > m_tables.CLCCount) {
        return;
    }
    // Closes the gap: removing entry 2 of 4 copies 3 to 2 and 4 to 3, then the count drops to 3.
    // The matching box item is entry minus one.
    for (int i = Index; i < m_tables.CLCCount; ++i) {
        m_tables.KnownChannels(i) = m_tables.KnownChannels(i + 1);
    }
    --m_tables.CLCCount;
    removePickItem(cmbChatChannel, Index - 1);
    UpdateTextBoxes();
    UpdateimgAddChatChannel();
    UpdateimgDeleteChatChannel();
}

void frmChatChannelsList::UpdateimgAddChatChannel()
{
    const QString channel = cmbChatChannel->currentText();
    // Adding needs a text that is not empty and not yet known in any mixture of cases.
    imgAddChatChannel->setEnabled(HaveChatChannel(channel) == 0 && !channel.isEmpty());
}

void frmChatChannelsList::UpdateimgDeleteChatChannel()
{
    imgDeleteChatChannel->setEnabled(HaveChatChannel(cmbChatChannel->currentText()) > 0);
}

void frmChatChannelsList::cmbChatChannel_Change()
{
    // Without this test, clearing the box during a reload would write an empty channel into the
    // selected row.
    if (pickListsChanging()) {
        return;
    }
    if (const int row = selectedRow(); row >= 0) {
        m_tables.ZoneChannels(row).ChatChannel = cmbChatChannel->currentText();
    }
    UpdateimgAddChatChannel();
    UpdateimgDeleteChatChannel();
}

void frmChatChannelsList::cmbChatChannel_Click()
{
    cmbChatChannel_Change();
}

// Each move is reckoned from the starting point and not from the last position, so the offsets
// cannot add up and the picture stays within 15 twips of home.
void frmChatChannelsList::imgIamBored_Click()
{
    const QPoint home = imgIamBored->pos();
    const int left = ToTwips(home.x());
    const int top = ToTwips(home.y());
    for (int i = 0; i < ShakeMoves; ++i) {
        // Two numbers are drawn for each move, left before top; a supplied sequence is used up in
        // that order.
        const double forLeft = m_random ? m_random() : QRandomGenerator::global()->generateDouble();
        const double forTop = m_random ? m_random() : QRandomGenerator::global()->generateDouble();
        imgIamBored->move(ToPixels(left + ShakeOffset(forLeft)),
                          ToPixels(top + ShakeOffset(forTop)));
    }
    // Back to the very pixel it came from, whatever the twips rounded to.
    imgIamBored->move(home);
}

// CLZCount is the index of the last row, not a number of rows: 0 means one row and -1 means none.
int frmChatChannelsList::lastRow() const
{
    return m_tables.CLZCount;
}

QString frmChatChannelsList::zoneNameOf(int row) const
{
    return std::as_const(m_tables).ZoneChannels(row).ZoneName;
}

void frmChatChannelsList::setZoneNameOf(int row, const QString& zoneName)
{
    m_tables.ZoneChannels(row).ZoneName = zoneName;
}

bool frmChatChannelsList::appendBlankRow()
{
    // A settings file may leave no row at all; the first blank row is then row 0.
    if (m_tables.CLZCount < 0) {
        m_tables.ZoneChannels(0) = {};
        m_tables.CLZCount = 0;
        return true;
    }
    // A result of 0 can stand for a full table, because row 0 was dealt with above.
    return m_tables.appendZoneChannel() != 0;
}

// Copies each later row one place down and lowers the last index. The caller, removeZone(), has
// already turned away row 0 and rows out of range.
void frmChatChannelsList::removeRow(int row)
{
    for (int i = row; i < m_tables.CLZCount; ++i) {
        m_tables.ZoneChannels(i) = m_tables.ZoneChannels(i + 1);
    }
    --m_tables.CLZCount;
}

QString frmChatChannelsList::tableFullText() const
{
    return u"Chat Channels List: no zone can be added, the list is full (rows 0 to %1)."_s.arg(
        PerZoneTables::Capacity);
}

// Setting the text runs cmbChatChannel_Change(), which stores the same channel again and brings
// both buttons up to date.
void frmChatChannelsList::showRowInPickBoxes(int row)
{
    showText(cmbChatChannel, std::as_const(m_tables).ZoneChannels(row).ChatChannel);
}

void frmChatChannelsList::loadPickLists()
{
    LoadcmbChatChannel();
}

QWidget* frmChatChannelsList::firstPickBox() const
{
    return cmbChatChannel;
}

frmChatChannelsList::~frmChatChannelsList()
{
    // Must happen while this class is still whole, since its handlers use the tables and the
    // buttons.
    disconnectControls();
}

} // namespace zonarium
