// Loading the settings file over the defaults: every setting in its fixed order, each step
// on its own, so that a value that does not convert or fit is skipped and the rest loads.
#include "app/frmZonarium.h"

#include "app/SettingsKeys.h"

#include "app/WindowPlacement.h"
#include "app/ZoneListView.h"
#include "core/ColorValue.h"
#include "core/ListedIn.h"
#include "game/Registry.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "settings/frmFileComment.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

using namespace settingskeys;

// Most settings are read with their present value as the fallback, so a key that the file lacks
// leaves the setting as it was. Loading again later therefore keeps what the window holds for
// absent keys rather than going back to defaults.
void frmZonarium::LoadINI()
{
    ProfileStore ini(SettingsFilePath());
    ini.load();
    const auto read = [&ini](const QString& section, const QString& key,
                             const QString& current) -> QString {
        return ini.ReadINI(section, key, current);
    };
    // The holder may be of any whole type, so one helper serves the qint16 counts and the qint32
    // colours. The present value goes in as text because the fallback takes the same path as a
    // value from the file.
    const auto readWhole = [&read](const QString& section, const QString& key, auto& holder) {
        ApplyWhole(read(section, key, QString::number(holder)), holder);
    };
    const auto readBoolean = [&read](const QString& section, const QString& key, bool& holder) {
        ApplyBoolean(read(section, key, FormatBoolean(holder)), holder);
    };

    NumberedKeys keys;

    // 1-3: directory servers, up to the first empty key.
    cmbDirectoryServer->clear();
    // A gap in the numbering ends the list: with Server1, Server2 and Server4 in the file, only
    // the first two are read. A server that is already in the box is passed over without ending
    // the loop.
    for (int i = 1;; ++i) {
        const QString server = read(DirectoryServers, keyWithNumber(u"Server"_s, i), QString());
        if (server.isEmpty()) {
            break;
        }
        if (HaveDirectoryServer(server) == 0) {
            cmbDirectoryServer->addItem(server);
        }
    }
    // The combo box selects its first item by itself when filled; the list had none selected
    // after the clear, and that stays unless the file names one.
    qint16 current = -1;
    readWhole(DirectoryServers, u"Current"_s, current);
    // With three servers, 0 to 2 select one and -1 selects none; 3 is out of range and also
    // becomes -1.
    cmbDirectoryServer->setCurrentIndex(
        current >= -1 && current < cmbDirectoryServer->count() ? current : -1);
    readWhole(DirectoryServers, u"Port"_s, DirectoryPort);

    // 4: the window, in its normal state first, its state last.
    SetWindowStateNumber(*this, 0);
    OuterBoundsTwips bounds = NormalOuterBounds(*this);
    if (ApplyReal(read(Window, u"Width"_s, FormatReal(bounds.width)), bounds.width)) {
        SetOuterWidth(*this, bounds.width);
    }
    if (ApplyReal(read(Window, u"Height"_s, FormatReal(bounds.height)), bounds.height)) {
        SetOuterHeight(*this, bounds.height);
    }
    if (ApplyReal(read(Window, u"Left"_s, FormatReal(bounds.left)), bounds.left)) {
        SetOuterLeft(*this, bounds.left);
    }
    if (ApplyReal(read(Window, u"Top"_s, FormatReal(bounds.top)), bounds.top)) {
        SetOuterTop(*this, bounds.top);
    }
    // This belongs between the four bounds and the state: it has to see the bounds just set, and
    // the window while it is still in its normal state.
    rememberOuterBounds();
    qint16 state = 0;
    // The fallback here is 0, not the present state, so a file without this key opens the window
    // in its normal state.
    if (ApplyWhole(read(Window, u"State"_s, u"0"_s), state)) {
        SetWindowStateNumber(*this, state);
    }

    // 5-6: the zone list's font and colours.
    QFont font = lstZones->font();
    font.setFamily(read(Fonts, u"Font"_s, font.family()));
    double size = font.pointSizeF();
    // A font sized in pixels reports a point size of -1. The test for a positive size then leaves
    // that font alone, and also turns away a zero or negative size from the file.
    if (ApplyReal(read(Fonts, u"Size"_s, FormatReal(size)), size) && size > 0) {
        font.setPointSizeF(size);
    }
    // flag is a shared holder for the yes-or-no settings from here on. It must be loaded with the
    // present value before each read, or a missing key would take over the previous setting's
    // value.
    bool flag = font.bold();
    readBoolean(Fonts, u"Bold"_s, flag);
    font.setBold(flag);
    flag = font.italic();
    readBoolean(Fonts, u"Italic"_s, flag);
    font.setItalic(flag);
    flag = font.underline();
    readBoolean(Fonts, u"Underline"_s, flag);
    font.setUnderline(flag);
    flag = font.strikeOut();
    readBoolean(Fonts, u"Strikethru"_s, flag);
    font.setStrikeOut(flag);
    applyListFont(font);
    // Colours are read as signed numbers and cast back with their bits unchanged, so a value with
    // the top bit set is written as negative: 0x80000005 is -2147483643.
    qint32 back = static_cast<qint32>(ValueFromColor(lstZones->palette().color(QPalette::Base)));
    qint32 fore = static_cast<qint32>(ValueFromColor(lstZones->palette().color(QPalette::Text)));
    readWhole(Misc, u"Back Color"_s, back);
    readWhole(Misc, u"Fore Color"_s, fore);
    applyListColors(static_cast<quint32>(back), static_cast<quint32>(fore));

    // 7-10: folders, automatic download, panes.
    SubSpacePath = read(Misc, u"SubSpace Path"_s, SubSpacePath);
    ContinuumPath = read(Misc, u"Continuum Path"_s, ContinuumPath);
    flag = mnuAutoDownload->isChecked();
    readBoolean(Misc, u"Auto download"_s, flag);
    mnuAutoDownload->setChecked(flag);
    UpdatechkAutoDownload();
    UpdateAutoDownload();
    flag = mnuViewStatus->isChecked();
    readBoolean(View, u"Status"_s, flag);
    // UpdateViewStatus reads the check mark to show or hide the pane and lay the window out again,
    // so the mark has to be set first. The comment pane below works the same way.
    mnuViewStatus->setChecked(flag);
    UpdateViewStatus();
    flag = mnuViewComment->isChecked();
    readBoolean(View, u"Comment"_s, flag);
    mnuViewComment->setChecked(flag);
    UpdateViewComment();

    // 11-13: the zone table, then the list's scroll position and selection.
    qint16 numZones = m_zones.ZoneCount();
    // A missing count means 0 and empties the table, while one that does not convert leaves the
    // present number of rows to be read.
    ApplyWhole(read(Zones, u"NumZones"_s, u"0"_s), numZones);
    // The count comes from the file and drives the loop below, so a negative one becomes 0 and one
    // beyond the table's capacity is cut to it.
    const int rows = std::clamp<int>(numZones, 0, ZoneTable::Capacity);
    qint16 online = 0;
    // The table is cleared and refilled between beginReset and endReset, and the online count is
    // set before the end, so that followers are told only once rows and count agree.
    m_zones.beginReset();
    m_zones.clear();
    m_zones.reserve(rows);
    for (int i = 1; i <= rows; ++i) {
        const auto row = ini.findValue(Zones, keys.Zone(i));
        if (!row || row->isEmpty()) {
            // A missing or empty row still takes its place as a blank record. If row 2 of 3 is
            // absent, the third zone stays in row 3, and the saved scroll position and selection
            // still point at the right zones.
            m_zones.append();
            continue;
        }
        ZoneRecord zone = ParseZoneRow(*row);
        online = static_cast<qint16>(online + (zone.Seen ? 1 : 0));
        m_zones.append(std::move(zone));
    }
    m_zones.setOnlineCount(online);
    m_zones.endReset();
    UpdateCaption();
    FilllstZones();
    // This comes after the table is filled, because both positions are checked against the new row
    // count. At start-up the list isn't visible yet, so setTopIndex only keeps the row until the
    // list is shown.
    qint16 top = static_cast<qint16>(lstZones->topIndex());
    if (ApplyWhole(read(Zones, u"TIndex"_s, QString::number(top)), top) && top >= 0 &&
        top < m_zones.ZoneCount()) {
        lstZones->setTopIndex(top);
    }
    qint16 selected = static_cast<qint16>(lstZones->listIndex());
    if (ApplyWhole(read(Zones, u"LIndex"_s, QString::number(selected)), selected) &&
        selected >= -1 && selected < m_zones.ZoneCount()) {
        // The selection is made without scrolling, which would undo the top line restored just
        // above. A saved -1 is allowed and clears the selection.
        lstZones->setListIndex(selected, false);
    }

    // 14-16: the filters and the one-time warning.
    HateList = read(Zones, u"Hate List"_s, HateList);
    UpdateHateList();
    HznpList = read(Zones, u"HZNP List"_s, HznpList);
    readBoolean(Misc, u"WarningGiven"_s, WarningGiven);

    // 17-20: the per-zone tables, each bounded by its count.
    readWhole(PasswordList, u"PLZCount"_s, m_perZone.PLZCount);
    // The count is bounded before it is used, because it serves as both the limit of the loop and
    // the index into the table.
    m_perZone.PLZCount = static_cast<qint16>(boundedCount(m_perZone.PLZCount, 0));
    // Row 0 is a real row here, so a count of 3 reads the four rows 0 to 3, and a count of 0 still
    // reads one.
    for (int i = 0; i <= m_perZone.PLZCount; ++i) {
        ZonePasswordRow& row = m_perZone.ZonePasswords(i);
        row.PlayerName = read(PasswordList, keys.PlayerName(i), row.PlayerName);
        row.PlayerPassword = read(PasswordList, keys.PlayerPassword(i), row.PlayerPassword);
        row.ZoneName = read(PasswordList, keys.ZoneName(i), row.ZoneName);
    }
    readWhole(PasswordList, u"PLNCount"_s, m_perZone.PLNCount);
    m_perZone.PLNCount = static_cast<qint16>(boundedCount(m_perZone.PLNCount, 0));
    // Unlike the rows above, the known players start at 1, so a count of 0 reads none.
    for (int i = 1; i <= m_perZone.PLNCount; ++i) {
        KnownPlayer& entry = m_perZone.KnownPlayers(i);
        entry.PlayerNameList = read(PasswordList, keys.PlayerNameList(i), entry.PlayerNameList);
        entry.PlayerPasswordList =
            read(PasswordList, keys.PlayerPasswordList(i), entry.PlayerPasswordList);
    }
    readWhole(ChatChannelsList, u"CLZCount"_s, m_perZone.CLZCount);
    m_perZone.CLZCount = static_cast<qint16>(boundedCount(m_perZone.CLZCount, 0));
    for (int i = 0; i <= m_perZone.CLZCount; ++i) {
        ZoneChannelRow& row = m_perZone.ZoneChannels(i);
        row.ChatChannel = read(ChatChannelsList, keys.ChatChannel(i), row.ChatChannel);
        // The zone name keys are built the same way as in the password table; only the section
        // keeps the two apart.
        row.ZoneName = read(ChatChannelsList, keys.ZoneName(i), row.ZoneName);
    }
    readWhole(ChatChannelsList, u"CLCCount"_s, m_perZone.CLCCount);
    m_perZone.CLCCount = static_cast<qint16>(boundedCount(m_perZone.CLCCount, 0));
    for (int i = 1; i <= m_perZone.CLCCount; ++i) {
        // Taken by reference, so the entry serves as its own fallback and receives the result in
        // place.
        QString& channel = m_perZone.KnownChannels(i);
        channel = read(ChatChannelsList, keys.ChatChannelsList(i), channel);
    }

    // 21-23: times, priorities, the rest.
    readWhole(Misc, u"Download Time"_s, DownloadTime);
    readWhole(Misc, u"Download Pause Time"_s, DownloadPauseTime);
    readWhole(Priorities, u"SubSpacePriorityInZone"_s, SubSpacePriorityInZone);
    readWhole(Priorities, u"SubSpacePriorityNotInZone"_s, SubSpacePriorityNotInZone);
    readWhole(Priorities, u"OurAppPriorityInZone"_s, OurAppPriorityInZone);
    readWhole(Priorities, u"OurAppPriorityNotInZone"_s, OurAppPriorityNotInZone);
    readBoolean(Priorities, u"EnablePriorities"_s, EnablePriorities);
    readWhole(Misc, u"LaunchSleep"_s, LaunchSleep);
    FileComment = read(Misc, u"FileComment"_s, FileComment);
    if (ini.readAsUtf8()) {
        // An editor saved the file; the next save writes it back in the game's code page.
        AddStatus(u"Settings file read as UTF-8; it is saved as Windows-1252"_s);
    }
}
} // namespace zonarium
