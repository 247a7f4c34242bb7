/*
 * Edits two tables in PerZoneTables through one window: the rows that pair a zone with a chat
 * channel, and the list of known channel texts offered in the combo box. A typed or picked text
 * goes straight into the selected row, so there is no separate save step. The known list and the
 * box are changed together and in the same order, because an entry's index serves for both. The
 * two counters differ in meaning: clcCount is a number of entries, while clzCount is the index of
 * the last row and is negative when there is none.
 */
#include "zonelists/ChatChannelsWindow.h"

#include "core/PerZoneTables.h"
#include "core/Twips.h"
#include "dialogs/PictureButton.h"
#include "zonelists/ZoneListPictures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRandomGenerator>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

// Gives whole numbers from -15 to 15. For 0.25 the product is 7.5, which rounds to 8 and gives -7;
// for 0.75 it is 22.5, which rounds to 22 and gives 7, so the halves do not pull the shake to one
// side.
int shakeOffset(double uniform)
{
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    return static_cast<int>(std::nearbyint(uniform * 30.0)) - 15;
}

ChatChannelsWindow::ChatChannelsWindow(PerZoneTables& tables, StatusLine status, Beep beep,
                                       QWidget* parent, std::function<double()> random)
    : ZoneListWindow(u"Chat Channels List"_s, std::move(status), std::move(beep), parent),
      m_tables(tables), m_random(std::move(random))
{
    setObjectName(u"ChatChannelsWindow"_s);
    const QPixmap picture = channelPicture();
    setWindowIcon(QIcon(picture));

    auto* chatChannelLabel = new QLabel(u"Chat Channel"_s, this);
    chatChannelLabel->setObjectName(u"chatChannelLabel"_s);

    m_chatChannelBox = new QComboBox(this);
    m_chatChannelBox->setObjectName(u"chatChannelBox"_s);
    setUpPickList(m_chatChannelBox);
    m_chatChannelBox->setMinimumWidth(characters(40));

    m_addChannelButton = new PictureButton(this);
    m_addChannelButton->setObjectName(u"addChannelButton"_s);
    m_addChannelButton->setToolTip(u"Add to Chat Channel List"_s);
    setSignFaces(*m_addChannelButton, ButtonSign::Plus);
    m_removeChannelButton = new PictureButton(this);
    m_removeChannelButton->setObjectName(u"removeChannelButton"_s);
    m_removeChannelButton->setToolTip(u"Remove from Chat Channel List"_s);
    setSignFaces(*m_removeChannelButton, ButtonSign::Minus);

    m_channelPicture = new PictureButton(this);
    m_channelPicture->setObjectName(u"channelPicture"_s);
    // The same picture for all three faces, so the button looks alike whether up, pressed or
    // disabled.
    m_channelPicture->setFaces(picture, picture, picture);

    // The caption with the + and - at its right end, over the box; the picture beside both.
    auto* caption = new QHBoxLayout;
    caption->setSpacing(2);
    caption->addWidget(chatChannelLabel);
    caption->addStretch(1);
    caption->addWidget(m_addChannelButton);
    caption->addWidget(m_removeChannelButton);
    pickGrid()->addLayout(caption, 0, 0);
    pickGrid()->addWidget(m_chatChannelBox, 1, 0);
    pickGrid()->addWidget(m_channelPicture, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);

    connect(m_chatChannelBox, &QComboBox::editTextChanged, this,
            &ChatChannelsWindow::chatChannelEdited);
    // Picking the item whose text is already shown does not change the text, so editTextChanged
    // stays silent; activated covers that case. When both fire, the second merely stores the same
    // text again.
    connect(m_chatChannelBox, &QComboBox::activated, this, &ChatChannelsWindow::chatChannelEdited);
    connect(m_addChannelButton, &PictureButton::clicked, this,
            [this] { addKnownChannel(m_chatChannelBox->currentText()); });
    connect(m_removeChannelButton, &PictureButton::clicked, this, [this] {
        // The entry is looked up at the moment of the click, since the text and the list may have
        // changed since the buttons were last updated.
        if (const std::optional<int> entry = findKnownChannel(m_chatChannelBox->currentText())) {
            removeKnownChannel(*entry);
        }
    });
    connect(m_channelPicture, &PictureButton::clicked, this,
            &ChatChannelsWindow::shakeChannelPicture);

    setTabOrderAfter(m_chatChannelBox);
    // No signal has arrived yet, so the buttons' first state is set by hand.
    updateChannelButtons();
}

// Items are listed in table order, which makes item i of the box entry i of the table;
// removeKnownChannel relies on that.
void ChatChannelsWindow::loadPickLists()
{
    QStringList channels;
    for (int i = 0; i < m_tables.clcCount; ++i) {
        channels << m_tables.knownChannels(i);
    }
    reloadPickList(m_chatChannelBox, channels);
}

std::optional<int> ChatChannelsWindow::findKnownChannel(const QString& chatChannel) const
{
    const QString channel = chatChannel.toLower();
    for (int i = 0; i < m_tables.clcCount; ++i) {
        if (m_tables.knownChannels(i).toLower() == channel) {
            return i;
        }
    }
    return std::nullopt;
}

void ChatChannelsWindow::addKnownChannel(const QString& chatChannel)
{
    // The slot is claimed before the box is touched, so a full table leaves both unchanged.
    const std::optional<int> entry = m_tables.appendKnownChannel();
    if (!entry) {
        report(u"Chat Channels List: the list of channels is full (%1 channels); "
               "remove one before adding another."_s.arg(PerZoneTables::Capacity));
        return;
    }
    m_tables.knownChannels(*entry) = chatChannel;
    m_chatChannelBox->addItem(chatChannel);
    selectItem(m_chatChannelBox, m_chatChannelBox->count() - 1);
    // Stores the new text in the selected row, as a pick by hand would. It may return early
    // without refreshing the buttons, hence the separate call after it.
    chatChannelEdited();
    updateChannelButtons();
}

void ChatChannelsWindow::removeKnownChannel(int entry)
{
    if (entry < 0 || entry >= m_tables.clcCount) {
        return;
    }
    // Closes the gap by moving later entries down one. With four entries and entry 1 removed, 2
    // moves to 1 and 3 to 2, and the count becomes 3. The table must be shortened before the
    // buttons are updated, because their state comes from a search of it.
    for (int i = entry; i < m_tables.clcCount - 1; ++i) {
        m_tables.knownChannels(i) = m_tables.knownChannels(i + 1);
    }
    --m_tables.clcCount;
    removePickItem(m_chatChannelBox, entry);
    showSelectedRow();
    updateChannelButtons();
}

void ChatChannelsWindow::updateChannelButtons()
{
    const QString channel = m_chatChannelBox->currentText();
    const bool known = findKnownChannel(channel).has_value();
    m_addChannelButton->setEnabled(!known && !channel.isEmpty());
    m_removeChannelButton->setEnabled(known);
}

void ChatChannelsWindow::chatChannelEdited()
{
    // While the pick lists are being changed by the window itself, the text in the box is not the
    // user's choice and must not overwrite the selected row.
    if (pickListsChanging()) {
        return;
    }
    if (const std::optional<int> row = selectedRow()) {
        m_tables.zoneChannels(*row).chatChannel = m_chatChannelBox->currentText();
    }
    updateChannelButtons();
}

void ChatChannelsWindow::shakeChannelPicture()
{
    const QPoint home = m_channelPicture->pos();
    const int left = toTwips(home.x());
    const int top = toTwips(home.y());
    for (int i = 0; i < ShakeMoves; ++i) {
        // Two draws for each move, left before top; a caller that supplies a fixed sequence
        // depends on this order. The offsets are added to the starting place, not to the previous
        // one, so the picture cannot drift away.
        const double forLeft = m_random ? m_random() : QRandomGenerator::global()->generateDouble();
        const double forTop = m_random ? m_random() : QRandomGenerator::global()->generateDouble();
        m_channelPicture->move(toPixels(left + shakeOffset(forLeft)),
                               toPixels(top + shakeOffset(forTop)));
    }
    // Back to the very pixel it came from, whatever the twips rounded to.
    m_channelPicture->move(home);
}

int ChatChannelsWindow::lastRow() const
{
    return m_tables.clzCount;
}

QString ChatChannelsWindow::zoneNameOf(int row) const
{
    // m_tables is a reference, so even a const method sees the tables as changeable; as_const
    // makes this a read through a const object.
    return std::as_const(m_tables).zoneChannels(row).zoneName;
}

void ChatChannelsWindow::setZoneNameOf(int row, const QString& zoneName)
{
    m_tables.zoneChannels(row).zoneName = zoneName;
}

bool ChatChannelsWindow::appendBlankRow()
{
    // A settings file may leave no row at all; the first blank row is then row 0.
    if (m_tables.clzCount < 0) {
        m_tables.zoneChannels(0) = {};
        m_tables.clzCount = 0;
        return true;
    }
    return m_tables.appendZoneChannel().has_value();
}

// The loop copies from row i + 1, and clzCount is itself a valid row, so it is the last one read.
// With rows 0 to 3 and row 1 removed, 2 and 3 move down and clzCount becomes 2. Removing the only
// row leaves -1, the state appendBlankRow starts from. The row is not checked here, so the caller
// must pass an existing one.
void ChatChannelsWindow::removeRow(int row)
{
    for (int i = row; i < m_tables.clzCount; ++i) {
        m_tables.zoneChannels(i) = m_tables.zoneChannels(i + 1);
    }
    --m_tables.clzCount;
}

QString ChatChannelsWindow::tableFullText() const
{
    return u"Chat Channels List: no zone can be added, the list is full (rows 0 to %1)."_s.arg(
        PerZoneTables::Capacity);
}

void ChatChannelsWindow::showRowInPickBoxes(int row)
{
    showText(m_chatChannelBox, std::as_const(m_tables).zoneChannels(row).chatChannel);
}

QWidget* ChatChannelsWindow::firstPickBox() const
{
    return m_chatChannelBox;
}

// Called here while this class's members still exist. The child widgets are deleted later, by the
// QWidget base, when a signal from them could no longer be handled by this class.
ChatChannelsWindow::~ChatChannelsWindow()
{
    disconnectControls();
}

} // namespace zonarium
