#pragma once

#include "zonelists/ZoneListWindow.h"

#include <optional>

class QCheckBox;
class QComboBox;

namespace zonarium {

class PerZoneTables;
class PictureButton;

// The modeless "Password List": which player name and password the game logs in with in which
// zones (ZonePasswords), and the pairs kept for quick choice (KnownPlayers). Passwords show as
// dots, in the box and in its list, until "Show" is ticked.
class PasswordListWindow final : public ZoneListWindow
{
    Q_OBJECT

public:
    PasswordListWindow(PerZoneTables& tables, StatusLine status, Beep beep = {},
                       QWidget* parent = nullptr);
    ~PasswordListWindow() override;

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
    // The first KnownPlayers entry equal to the pair, ignoring case in both.
    std::optional<int> findKnownPair(const QString& playerName,
                                     const QString& playerPassword) const;
    void addKnownPair(const QString& playerName, const QString& playerPassword);
    void removeKnownPair(int entry);
    // Add takes a new pair with both texts; remove takes a known one.
    void updatePairButtons();
    void playerNameEdited();
    void playerNamePicked();
    void playerPasswordEdited();
    void playerPasswordPicked();
    // An item picked in one list brings the other list to the same item.
    void keepInStep(QComboBox* picked, QComboBox* other, void (PasswordListWindow::*otherPicked)());
    void showPasswords(bool shown);

    QComboBox* m_playerNameBox = nullptr;
    QComboBox* m_playerPasswordBox = nullptr;
    PictureButton* m_addPairButton = nullptr;
    PictureButton* m_removePairButton = nullptr;
    PerZoneTables& m_tables;
};

} // namespace zonarium
