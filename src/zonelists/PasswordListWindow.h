#pragma once

#include "zonelists/ZoneListWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;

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
    static constexpr int ClientWidth = 4395;

    PasswordListWindow(PerZoneTables& tables, StatusLine status, Beep beep = {},
                    QWidget* parent = nullptr);
    ~PasswordListWindow() override;

    QLabel* m_playerNameLabel = nullptr;
    QLabel* m_playerPasswordLabel = nullptr;
    QComboBox* m_playerNameBox = nullptr;
    QComboBox* m_playerPasswordBox = nullptr;
    QCheckBox* m_showPasswordBox = nullptr;
    PictureButton* m_addPairButton = nullptr;
    PictureButton* m_removePairButton = nullptr;

    void LoadcmbPlayerNamePassword();
    // The first KnownPlayers entry equal to the pair, ignoring case in both; 0 when none is.
    qint16 HavePlayerNamePassword(const QString& NewPlayerName,
                                  const QString& NewPlayerPassword) const;
    void DoAddPlayerNamePassword(const QString& NewPlayerName, const QString& NewPlayerPassword);
    void DoRemovePlayerNamePassword(int Index);
    void UpdateimgAddPlayerNamePassword();
    void UpdateimgDeletePlayerNamePassword();
    void playerNameEdited();
    void playerNamePicked();
    void playerPasswordEdited();
    void playerPasswordPicked();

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
    // An item picked in one list brings the other list to the same item.
    void keepInStep(QComboBox* picked, QComboBox* other, void (PasswordListWindow::*otherClick)());
    void showPasswords(bool shown);

    PerZoneTables& m_tables;
};

} // namespace zonarium
