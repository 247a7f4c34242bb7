// The settings file: built-in defaults, saving every setting, and the File menu's commands
// over the file.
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

// The order matters: DefaultINI selects the first entry, so whichever server stands first is the
// default one.
QStringList settingskeys::BuiltInDirectoryServers()
{
    return {u"sscentral.sscuservers.net"_s,
            u"ssdir.playsubspace.com"_s,
            u"sscentral.com"_s,
            u"ds1.hlrse.net"_s,
            u"ds1.krslynx.com"_s,
            u"nanavati.net"_s,
            u"dirserver.ssnecentral.net"_s,
            u"sscentral.trenchwars.org"_s,
            u"warpath.bluetoast.org"_s};
}
// Resets the settings in memory and leaves the file alone until SaveINI runs. The zone list, the
// hate and H.Z.N.P. lists and the per-zone rows above 0 keep their contents. Check marks are set
// without running their handlers, so the caller must follow with the update methods, as
// mnuDefaultSettings_Click does.
void frmZonarium::DefaultINI()
{
    // Cleared first, because addItems appends and would otherwise leave the old servers in front
    // of the built-in ones.
    cmbDirectoryServer->clear();
    cmbDirectoryServer->addItems(BuiltInDirectoryServers());
    cmbDirectoryServer->setCurrentIndex(0);
    DirectoryPort = 4990;

    SetWindowStateNumber(*this, 0);
    SetOuterWidth(*this, 6900);
    SetOuterHeight(*this, 9465);
    // Centres the window on the primary screen, in twips. If the screen is 28800 wide, the left
    // edge is (28800 - 6900) / 2 = 10950, plus the screen's own left, which need not be 0 with
    // several monitors. Dividing by 2.0 keeps half twips. With no screen only the size is set.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        SetOuterLeft(*this, (ToTwips(area.width()) - 6900) / 2.0 + ToTwips(area.left()));
        SetOuterTop(*this, (ToTwips(area.height()) - 9465) / 2.0 + ToTwips(area.top()));
    }
    rememberOuterBounds();

    QFont font(u"Terminal"_s);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9);
    applyListFont(font);
    applyListColors(0, 1102079);

    SubSpacePath.clear();
    ContinuumPath.clear();
    mnuViewStatus->setChecked(false);
    mnuViewComment->setChecked(true);
    mnuAutoDownload->setChecked(false);

    qint32 type = REG_SZ;
    RegistryValue value;
    GetRegistryValue(*m_registry, HKEY_CURRENT_USER_ROOT, GameDialogKey, u"PlayerName"_s, type,
                     value);
    // Row 0 is the entry for all zones. It starts with the name, password and chat channels that
    // the game keeps in its own registry keys.
    m_perZone.ZonePasswords(0).PlayerName = text(value);
    // Emptied between reads, and the call's result isn't checked: if a read leaves the variable
    // untouched, the setting becomes empty instead of repeating the previous one, such as the
    // player name turning up as the password.
    value = {};
    GetRegistryValue(*m_registry, HKEY_CURRENT_USER_ROOT, GameDialogKey, u"PlayerPassword"_s, type,
                     value);
    m_perZone.ZonePasswords(0).PlayerPassword = text(value);
    value = {};
    GetRegistryValue(*m_registry, HKEY_CURRENT_USER_ROOT, GameMessagesKey, u"ChatName"_s, type,
                     value);
    m_perZone.ZoneChannels(0).ChatChannel = ChannelFromChatName(text(value));
    // Row 0 is marked as the all-zones row in both tables, whatever name it had before.
    m_perZone.ZonePasswords(0).ZoneName = PerZoneTables::AllZones;
    m_perZone.ZoneChannels(0).ZoneName = PerZoneTables::AllZones;

    DownloadTime = 10;
    DownloadPauseTime = 3;
    // Only the game's value inside a zone differs from the others, 128 against 32.
    SubSpacePriorityInZone = 128;
    SubSpacePriorityNotInZone = 32;
    OurAppPriorityInZone = 32;
    OurAppPriorityNotInZone = 32;
    EnablePriorities = false;
    LaunchSleep = 500;
    FileComment.clear();
}
// Loads the present file, writes each setting over it in memory and stores the result with one
// save at the end. Counts go in beside the numbered keys, and numbers above the count are dropped,
// so the two must be changed together.
void frmZonarium::SaveINI()
{
    ProfileStore ini(SettingsFilePath());
    ini.load();
    const auto write = [&ini](const QString& section, const QString& key, const QString& value) {
        ini.WriteINI(section, key, value);
    };
    // QString::number ignores the locale, so the file reads the same on every system. Reals and
    // booleans have their own formatters.
    const auto number = [](auto value) { return QString::number(value); };
    // What a list no longer holds leaves the file: a removed password must not stay on disk.
    const auto dropAbove = [&ini](const QString& section, std::initializer_list<QString> stems,
                                  int last) {
        // Lists whose rows span several keys pass all the stems, so that no part of a removed row
        // stays behind.
        for (const QString& stem : stems) {
            ini.removeNumberedKeys(section, stem, last);
        }
    };
    NumberedKeys keys;

    // The box counts from 0 but the keys from 1, while Current stays an index into the box. With
    // the first server chosen, its key has number 1 and Current is 0. Current is -1 when nothing
    // is selected.
    for (int i = 0; i < cmbDirectoryServer->count(); ++i) {
        write(DirectoryServers, keyWithNumber(u"Server"_s, i + 1), cmbDirectoryServer->itemText(i));
    }
    dropAbove(DirectoryServers, {u"Server"_s}, cmbDirectoryServer->count());
    write(DirectoryServers, u"Current"_s, number(cmbDirectoryServer->currentIndex()));
    write(DirectoryServers, u"Port"_s, number(DirectoryPort));

    // The bounds are those of the normal state, whatever state is written.
    write(Window, u"State"_s, number(WindowStateNumber(*this)));
    // Bounds asked for before the window had its frame are the normal ones until applied.
    const OuterBoundsTwips bounds = m_wantedBounds.value_or(NormalOuterBounds(*this));
    write(Window, u"Width"_s, FormatReal(bounds.width));
    write(Window, u"Height"_s, FormatReal(bounds.height));
    write(Window, u"Left"_s, FormatReal(bounds.left));
    write(Window, u"Top"_s, FormatReal(bounds.top));

    const QFont font = lstZones->font();
    // family() gives the name that was asked for, not the font Qt found in its place, so saving on
    // a system without the chosen font keeps the choice.
    write(Fonts, u"Font"_s, font.family());
    // The size must have been set in points; Qt returns -1 here for a font sized in pixels.
    write(Fonts, u"Size"_s, FormatReal(font.pointSizeF()));
    write(Fonts, u"Bold"_s, FormatBoolean(font.bold()));
    write(Fonts, u"Italic"_s, FormatBoolean(font.italic()));
    write(Fonts, u"Underline"_s, FormatBoolean(font.underline()));
    write(Fonts, u"Strikethru"_s, FormatBoolean(font.strikeOut()));

    // The list's palette holds the current colours, so they are read back from the two roles that
    // applyListColors sets.
    write(Misc, u"Back Color"_s, number(ValueFromColor(lstZones->palette().color(QPalette::Base))));
    write(Misc, u"Fore Color"_s, number(ValueFromColor(lstZones->palette().color(QPalette::Text))));
    write(Misc, u"SubSpace Path"_s, SubSpacePath);
    write(Misc, u"Continuum Path"_s, ContinuumPath);
    write(Misc, u"Auto download"_s, FormatBoolean(mnuAutoDownload->isChecked()));

    write(View, u"Status"_s, FormatBoolean(mnuViewStatus->isChecked()));
    write(View, u"Comment"_s, FormatBoolean(mnuViewComment->isChecked()));

    for (int i = 1; i <= m_zones.ZoneCount(); ++i) {
        write(Zones, keys.Zone(i), FormatZoneRow(m_zones.row(i)));
    }
    write(Zones, u"NumZones"_s, number(m_zones.ZoneCount()));
    // If the file held 12 zones and 10 are left, the keys numbered 11 and 12 go.
    dropAbove(Zones, {u"Zone"_s}, m_zones.ZoneCount());
    write(Zones, u"TIndex"_s, number(lstZones->topIndex()));
    // Zone rows count from 1, but this index counts from 0 and is negative when no zone is
    // selected.
    write(Zones, u"LIndex"_s, number(lstZones->listIndex()));
    write(Zones, u"Hate List"_s, HateList);
    write(Zones, u"HZNP List"_s, HznpList);

    write(Misc, u"WarningGiven"_s, FormatBoolean(WarningGiven));

    // Starts at 0 to include the all-zones row, which PLZCount does not count: with a count of 2,
    // rows 0, 1 and 2 are written.
    for (int i = 0; i <= m_perZone.PLZCount; ++i) {
        const ZonePasswordRow& row = m_perZone.ZonePasswords(i);
        write(PasswordList, keys.PlayerName(i), row.PlayerName);
        write(PasswordList, keys.PlayerPassword(i), row.PlayerPassword);
        write(PasswordList, keys.ZoneName(i), row.ZoneName);
    }
    write(PasswordList, u"PLZCount"_s, number(m_perZone.PLZCount));
    dropAbove(PasswordList, {u"PlayerName"_s, u"PlayerPassword"_s, u"ZoneName"_s},
              m_perZone.PLZCount);
    // The known players have no all-zones entry, so they start at 1. They share the section with
    // the rows above but have their own count, hence the separate call to dropAbove.
    for (int i = 1; i <= m_perZone.PLNCount; ++i) {
        const KnownPlayer& entry = m_perZone.KnownPlayers(i);
        write(PasswordList, keys.PlayerNameList(i), entry.PlayerNameList);
        write(PasswordList, keys.PlayerPasswordList(i), entry.PlayerPasswordList);
    }
    write(PasswordList, u"PLNCount"_s, number(m_perZone.PLNCount));
    dropAbove(PasswordList, {u"PlayerNameList"_s, u"PlayerPasswordList"_s}, m_perZone.PLNCount);

    // Same layout as the passwords: row 0 is for all zones and CLZCount is the highest row number.
    for (int i = 0; i <= m_perZone.CLZCount; ++i) {
        const ZoneChannelRow& row = m_perZone.ZoneChannels(i);
        write(ChatChannelsList, keys.ChatChannel(i), row.ChatChannel);
        write(ChatChannelsList, keys.ZoneName(i), row.ZoneName);
    }
    write(ChatChannelsList, u"CLZCount"_s, number(m_perZone.CLZCount));
    dropAbove(ChatChannelsList, {u"ChatChannel"_s, u"ZoneName"_s}, m_perZone.CLZCount);
    for (int i = 1; i <= m_perZone.CLCCount; ++i) {
        write(ChatChannelsList, keys.ChatChannelsList(i), m_perZone.KnownChannels(i));
    }
    write(ChatChannelsList, u"CLCCount"_s, number(m_perZone.CLCCount));
    dropAbove(ChatChannelsList, {u"ChatChannelsList"_s}, m_perZone.CLCCount);

    write(Misc, u"Download Time"_s, number(DownloadTime));
    write(Misc, u"Download Pause Time"_s, number(DownloadPauseTime));

    write(Priorities, u"SubSpacePriorityInZone"_s, number(SubSpacePriorityInZone));
    write(Priorities, u"SubSpacePriorityNotInZone"_s, number(SubSpacePriorityNotInZone));
    write(Priorities, u"OurAppPriorityInZone"_s, number(OurAppPriorityInZone));
    write(Priorities, u"OurAppPriorityNotInZone"_s, number(OurAppPriorityNotInZone));
    write(Priorities, u"EnablePriorities"_s, FormatBoolean(EnablePriorities));

    write(Misc, u"LaunchSleep"_s, number(LaunchSleep));
    write(Misc, u"FileComment"_s, FileComment);

    // Cleared first, so that the message of an earlier failed save doesn't outlast a save that
    // works.
    m_saveError.clear();
    if (!ini.save(&m_saveError)) {
        // The old file stays whole; say so without showing any setting's value.
        AddStatus(u"Error: can't save the settings: "_s + m_saveError);
    }
}
// Takes every zone named in the hate list out of the zone list. The rows are gathered first and
// removed in one call, so the loop never runs over a list that is changing.
void frmZonarium::UpdateHateList()
{
    if (HateList.isEmpty()) {
        return; // nothing is listed in an empty text
    }
    const ListedInText hated(HateList);
    std::vector<int> rows;
    // Goes from the last row to the first, so the numbers stay right if rows are removed in this
    // order. With rows 5 and 2 listed, removing 5 leaves 2 in place; removing 2 first would turn 5
    // into 4.
    for (int row = m_zones.ZoneCount(); row >= 1; --row) {
        if (hated.contains(m_zones.row(row).Name)) {
            rows.push_back(row);
        }
    }
    removeRowsKeepingView(std::move(rows));
}

// Goes one way only, from the menu's mark to the check box.
void frmZonarium::UpdatechkAutoDownload()
{
    chkAutoDownload->setChecked(mnuAutoDownload->isChecked());
}

// Calling this with the mark set restarts a running timer, so the wait begins again from its full
// length.
void frmZonarium::UpdateAutoDownload()
{
    if (mnuAutoDownload->isChecked()) {
        tmrAutoDownload->start();
    } else {
        tmrAutoDownload->stop();
    }
}

void frmZonarium::mnuDefaultSettings_Click()
{
    // Any answer but Yes, including a closed box, keeps the current settings.
    if (m_platform.messageBoxes->show(this, {u"Replace current settings with default settings ?"_s,
                                             MsgButtons::YesNo, MsgIcon::Question, 1}) !=
        MsgResult::Yes) {
        return;
    }
    DefaultINI();
    // DefaultINI changed the marks without triggering them, so the check box, the timer and both
    // view parts are brought into line here.
    UpdatechkAutoDownload();
    UpdateAutoDownload();
    UpdateViewStatus();
    UpdateViewComment();
}

void frmZonarium::mnuLoadSettings_Click()
{
    if (m_platform.messageBoxes->show(this, {u"Replace current settings with previous settings ?"_s,
                                             MsgButtons::YesNo, MsgIcon::Question, 1}) ==
        MsgResult::Yes) {
        LoadINI();
    }
}

void frmZonarium::mnuSaveSettings_Click()
{
    SaveINI();
}

// Tries until the editor starts or the user declines to retry. Edits made there don't reach the
// running program by themselves, and a later SaveINI writes the values in memory over the keys it
// knows. They have to be loaded with Load Settings first.
void frmZonarium::mnuEditINIFile_Click()
{
    // The file goes to the desktop's editor as one argument, never through a shell.
    for (;;) {
        // Declared inside the loop, so each attempt starts with an empty message.
        QString error;
        if (m_platform.programs->startDetached(u"xdg-open"_s, {SettingsFilePath()}, QString(),
                                               error)) {
            return;
        }
        const MsgResult answer = m_platform.messageBoxes->show(
            this, {u"Error:  "_s + error + u"\r\rCouldn't open Windows' Notepad"_s,
                   MsgButtons::RetryCancel, MsgIcon::Information, 0});
        if (answer != MsgResult::Retry) {
            return;
        }
    }
}

// At most one comment window is kept: a second click brings the existing one to the front, and a
// new one is made only when there is none.
void frmZonarium::mnuFileComment_Click()
{
    if (m_fileComment.isNull()) {
        m_fileComment = new frmFileComment(FileComment, this);
    }
    m_fileComment->show();
    m_fileComment->raise();
    m_fileComment->activateWindow();
}

void frmZonarium::applyListFont(const QFont& font)
{
    // The caller's font is const, so the hint goes on a copy.
    QFont shown = font;
    // A font missing here (the classic "Terminal") still shows in fixed pitch.
    shown.setStyleHint(QFont::TypeWriter);
    lstZones->setFont(shown);
}

void frmZonarium::applyListColors(quint32 back, quint32 fore)
{
    // Starts from the list's present palette, so roles other than these two, such as the selection
    // colours, stay as they are.
    QPalette palette = lstZones->palette();
    palette.setColor(QPalette::Base, ColorFromValue(back));
    palette.setColor(QPalette::Text, ColorFromValue(fore));
    lstZones->setPalette(palette);
}

} // namespace zonarium
