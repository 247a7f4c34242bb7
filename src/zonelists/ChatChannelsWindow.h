#pragma once

#include "zonelists/ZoneListWindow.h"

#include <functional>
#include <optional>

class QComboBox;

namespace zonarium {

class PerZoneTables;
class PictureButton;

// One offset of the picture's shake, in twips, from a uniform number in [0, 1): the number
// times 30, rounded half to even, less 15.
int shakeOffset(double uniform);

// The modeless "Chat Channels List": which chat channel the game joins in which zones
// (ZoneChannels), and the channel texts kept for quick choice (KnownChannels).
class ChatChannelsWindow final : public ZoneListWindow
{
    Q_OBJECT

public:
    static constexpr int ShakeMoves = 100;

    // The shake draws uniform numbers in [0, 1) from random; an empty one uses the global source.
    ChatChannelsWindow(PerZoneTables& tables, StatusLine status, Beep beep = {},
                       QWidget* parent = nullptr, std::function<double()> random = {});
    ~ChatChannelsWindow() override;

protected:
    int lastRow() const override;
    QString zoneNameOf(int row) const override;
    void setZoneNameOf(int row, const QString& zoneName) override;
    bool appendBlankRow() override;
    void removeRow(int row) override;
    QString tableFullText() const override;
    void showRowInPickBoxes(int row) override;
    void loadPickLists() override;
    QWidget* firstPickBox() const override;

private:
    // The first KnownChannels entry equal to the text ignoring case.
    std::optional<int> findKnownChannel(const QString& chatChannel) const;
    void addKnownChannel(const QString& chatChannel);
    void removeKnownChannel(int entry);
    // Add takes a new channel text; remove takes a known one.
    void updateChannelButtons();
    void chatChannelEdited();
    void shakeChannelPicture();

    QComboBox* m_chatChannelBox = nullptr;
    PictureButton* m_addChannelButton = nullptr;
    PictureButton* m_removeChannelButton = nullptr;
    PictureButton* m_channelPicture = nullptr;
    PerZoneTables& m_tables;
    std::function<double()> m_random;
};

} // namespace zonarium
