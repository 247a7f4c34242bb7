// The settings file: built-in defaults, loading every setting over them, saving them all,
// and the File menu's commands over the file.
#include "app/frmZonarium.h"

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

namespace {

const QString DirectoryServers = u"Directory Servers"_s;
const QString Window = u"Window"_s;
const QString Fonts = u"Fonts"_s;
const QString Misc = u"Misc"_s;
const QString View = u"View"_s;
const QString Zones = u"Zones"_s;
const QString PasswordList = u"Password List"_s;
const QString ChatChannelsList = u"Chat Channels List"_s;
const QString Priorities = u"Priorities"_s;

const QString GameDialogKey = u"Software\\Virgin\\SubSpace\\Dialog"_s;
const QString GameMessagesKey = u"Software\\Virgin\\SubSpace\\Messages"_s;

QString keyWithNumber(const QString& word, int number)
{
    return word + QString::number(number);
}

// Keys with a number ("Zone12", "PlayerName0"), built in one reused text: a full list reads
// tens of thousands of them.
class NumberedKey final
{
public:
    explicit NumberedKey(const QString& word) : m_text(word), m_stem(word.size())
    {
        m_text.reserve(m_stem + 12);
    }

    const QString& operator()(int number)
    {
        m_text.truncate(m_stem);
        char16_t digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0) {
            m_text += QChar(digits[--count]);
        }
        return m_text;
    }

private:
    QString m_text;
    qsizetype m_stem;
};

QString text(const RegistryValue& value)
{
    const QString* held = std::get_if<QString>(&value);
    return held ? *held : QString();
}

// A count of a numbered list as the file gives it, kept within what the table can hold.
int boundedCount(int count, int lowest)
{
    return std::clamp(count, lowest, PerZoneTables::Capacity);
}

} // namespace

// Public SubSpace directory servers, as the zone servers' own sample configuration lists them.
QStringList BuiltInDirectoryServers()
{
    return {u"sscentral.sscuservers.net"_s, u"ssdir.playsubspace.com"_s,
            u"sscentral.com"_s,             u"ds1.hlrse.net"_s,
            u"ds1.krslynx.com"_s,           u"nanavati.net"_s,
            u"dirserver.ssnecentral.net"_s, u"sscentral.trenchwars.org"_s,
            u"warpath.bluetoast.org"_s};
}

void frmZonarium::DefaultINI()
{
    cmbDirectoryServer->clear();
    cmbDirectoryServer->addItems(BuiltInDirectoryServers());
    cmbDirectoryServer->setCurrentIndex(0);
    DirectoryPort = 4990;

    SetWindowStateNumber(*this, 0);
    SetOuterWidth(*this, 6900);
    SetOuterHeight(*this, 9465);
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
    GetRegistryValue(*m_registry, HKEY_CURRENT_USER_ROOT, GameDialogKey, u"PlayerName"_s, type, value);
    m_perZone.ZonePasswords(0).PlayerName = text(value);
    value = {};
    GetRegistryValue(*m_registry, HKEY_CURRENT_USER_ROOT, GameDialogKey, u"PlayerPassword"_s, type,
                     value);
    m_perZone.ZonePasswords(0).PlayerPassword = text(value);
    value = {};
    GetRegistryValue(*m_registry, HKEY_CURRENT_USER_ROOT, GameMessagesKey, u"ChatName"_s, type, value);
    m_perZone.ZoneChannels(0).ChatChannel = ChannelFromChatName(text(value));
    m_perZone.ZonePasswords(0).ZoneName = PerZoneTables::AllZones;
    m_perZone.ZoneChannels(0).ZoneName = PerZoneTables::AllZones;

    DownloadTime = 10;
    DownloadPauseTime = 3;
    SubSpacePriorityInZone = 128;
    SubSpacePriorityNotInZone = 32;
    OurAppPriorityInZone = 32;
    OurAppPriorityNotInZone = 32;
    EnablePriorities = false;
    LaunchSleep = 500;
    FileComment.clear();
}

void frmZonarium::LoadINI()
{
    ProfileStore ini(SettingsFilePath());
    ini.load();
    const auto read = [&ini](const QString& section, const QString& key,
                             const QString& current) -> QString {
        return ini.ReadINI(section, key, current);
    };
    const auto readWhole = [&read](const QString& section, const QString& key, auto& holder) {
        ApplyWhole(read(section, key, QString::number(holder)), holder);
    };
    const auto readBoolean = [&read](const QString& section, const QString& key, bool& holder) {
        ApplyBoolean(read(section, key, FormatBoolean(holder)), holder);
    };

    // 1-3: directory servers, up to the first empty key.
    cmbDirectoryServer->clear();
    for (int i = 1;; ++i) {
        const QString server = read(DirectoryServers, keyWithNumber(u"Server"_s, i), QString());
        if (server.isEmpty()) {
            break;
        }
        if (HaveDirectoryServer(server) == 0) {
            cmbDirectoryServer->addItem(server);
        }
    }
    qint16 current = static_cast<qint16>(cmbDirectoryServer->currentIndex());
    readWhole(DirectoryServers, u"Current"_s, current);
    if (current >= -1 && current < cmbDirectoryServer->count()) {
        cmbDirectoryServer->setCurrentIndex(current);
    }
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
    rememberOuterBounds();
    qint16 state = 0;
    if (ApplyWhole(read(Window, u"State"_s, u"0"_s), state)) {
        SetWindowStateNumber(*this, state);
    }

    // 5-6: the zone list's font and colours.
    QFont font = lstZones->font();
    font.setFamily(read(Fonts, u"Font"_s, font.family()));
    double size = font.pointSizeF();
    if (ApplyReal(read(Fonts, u"Size"_s, FormatReal(size)), size) && size > 0) {
        font.setPointSizeF(size);
    }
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
    mnuViewStatus->setChecked(flag);
    UpdateViewStatus();
    flag = mnuViewComment->isChecked();
    readBoolean(View, u"Comment"_s, flag);
    mnuViewComment->setChecked(flag);
    UpdateViewComment();

    // 11-13: the zone table, then the list's scroll position and selection.
    qint16 numZones = m_zones.ZoneCount();
    ApplyWhole(read(Zones, u"NumZones"_s, u"0"_s), numZones);
    const int rows = std::clamp<int>(numZones, 0, ZoneTable::Capacity);
    qint16 online = 0;
    m_zones.beginReset();
    m_zones.clear();
    m_zones.reserve(rows);
    NumberedKey zoneKey(u"Zone"_s);
    for (int i = 1; i <= rows; ++i) {
        const auto row = ini.findValue(Zones, zoneKey(i));
        if (!row || row->isEmpty()) {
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
    qint16 top = static_cast<qint16>(lstZones->topIndex());
    if (ApplyWhole(read(Zones, u"TIndex"_s, QString::number(top)), top) && top >= 0 &&
        top < m_zones.ZoneCount()) {
        lstZones->setTopIndex(top);
    }
    qint16 selected = static_cast<qint16>(lstZones->listIndex());
    if (ApplyWhole(read(Zones, u"LIndex"_s, QString::number(selected)), selected) &&
        selected >= -1 && selected < m_zones.ZoneCount()) {
        lstZones->setListIndex(selected, false);
    }

    // 14-16: the filters and the one-time warning.
    HateList = read(Zones, u"Hate List"_s, HateList);
    UpdateHateList();
    HznpList = read(Zones, u"HZNP List"_s, HznpList);
    readBoolean(Misc, u"WarningGiven"_s, WarningGiven);

    // 17-20: the per-zone tables, each bounded by its count.
    NumberedKey keyChatChannel(u"ChatChannel"_s);
    NumberedKey keyChatChannelsList(u"ChatChannelsList"_s);
    NumberedKey keyPlayerName(u"PlayerName"_s);
    NumberedKey keyPlayerNameList(u"PlayerNameList"_s);
    NumberedKey keyPlayerPassword(u"PlayerPassword"_s);
    NumberedKey keyPlayerPasswordList(u"PlayerPasswordList"_s);
    NumberedKey keyZoneName(u"ZoneName"_s);
    readWhole(PasswordList, u"PLZCount"_s, m_perZone.PLZCount);
    m_perZone.PLZCount = static_cast<qint16>(boundedCount(m_perZone.PLZCount, 0));
    for (int i = 0; i <= m_perZone.PLZCount; ++i) {
        ZonePasswordRow& row = m_perZone.ZonePasswords(i);
        row.PlayerName = read(PasswordList, keyPlayerName(i), row.PlayerName);
        row.PlayerPassword =
            read(PasswordList, keyPlayerPassword(i), row.PlayerPassword);
        row.ZoneName = read(PasswordList, keyZoneName(i), row.ZoneName);
    }
    readWhole(PasswordList, u"PLNCount"_s, m_perZone.PLNCount);
    m_perZone.PLNCount = static_cast<qint16>(boundedCount(m_perZone.PLNCount, 0));
    for (int i = 1; i <= m_perZone.PLNCount; ++i) {
        KnownPlayer& entry = m_perZone.KnownPlayers(i);
        entry.PlayerNameList =
            read(PasswordList, keyPlayerNameList(i), entry.PlayerNameList);
        entry.PlayerPasswordList =
            read(PasswordList, keyPlayerPasswordList(i), entry.PlayerPasswordList);
    }
    readWhole(ChatChannelsList, u"CLZCount"_s, m_perZone.CLZCount);
    m_perZone.CLZCount = static_cast<qint16>(boundedCount(m_perZone.CLZCount, 0));
    for (int i = 0; i <= m_perZone.CLZCount; ++i) {
        ZoneChannelRow& row = m_perZone.ZoneChannels(i);
        row.ChatChannel = read(ChatChannelsList, keyChatChannel(i), row.ChatChannel);
        row.ZoneName = read(ChatChannelsList, keyZoneName(i), row.ZoneName);
    }
    readWhole(ChatChannelsList, u"CLCCount"_s, m_perZone.CLCCount);
    m_perZone.CLCCount = static_cast<qint16>(boundedCount(m_perZone.CLCCount, 0));
    for (int i = 1; i <= m_perZone.CLCCount; ++i) {
        QString& channel = m_perZone.KnownChannels(i);
        channel = read(ChatChannelsList, keyChatChannelsList(i), channel);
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
}

void frmZonarium::SaveINI()
{
    ProfileStore ini(SettingsFilePath());
    ini.load();
    const auto write = [&ini](const QString& section, const QString& key, const QString& value) {
        ini.WriteINI(section, key, value);
    };
    const auto number = [](auto value) { return QString::number(value); };
    NumberedKey keyChatChannel(u"ChatChannel"_s);
    NumberedKey keyChatChannelsList(u"ChatChannelsList"_s);
    NumberedKey keyPlayerName(u"PlayerName"_s);
    NumberedKey keyPlayerNameList(u"PlayerNameList"_s);
    NumberedKey keyPlayerPassword(u"PlayerPassword"_s);
    NumberedKey keyPlayerPasswordList(u"PlayerPasswordList"_s);
    NumberedKey keyZone(u"Zone"_s);
    NumberedKey keyZoneName(u"ZoneName"_s);

    for (int i = 0; i < cmbDirectoryServer->count(); ++i) {
        write(DirectoryServers, keyWithNumber(u"Server"_s, i + 1), cmbDirectoryServer->itemText(i));
    }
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
    write(Fonts, u"Font"_s, font.family());
    write(Fonts, u"Size"_s, FormatReal(font.pointSizeF()));
    write(Fonts, u"Bold"_s, FormatBoolean(font.bold()));
    write(Fonts, u"Italic"_s, FormatBoolean(font.italic()));
    write(Fonts, u"Underline"_s, FormatBoolean(font.underline()));
    write(Fonts, u"Strikethru"_s, FormatBoolean(font.strikeOut()));

    write(Misc, u"Back Color"_s, number(ValueFromColor(lstZones->palette().color(QPalette::Base))));
    write(Misc, u"Fore Color"_s, number(ValueFromColor(lstZones->palette().color(QPalette::Text))));
    write(Misc, u"SubSpace Path"_s, SubSpacePath);
    write(Misc, u"Continuum Path"_s, ContinuumPath);
    write(Misc, u"Auto download"_s, FormatBoolean(mnuAutoDownload->isChecked()));

    write(View, u"Status"_s, FormatBoolean(mnuViewStatus->isChecked()));
    write(View, u"Comment"_s, FormatBoolean(mnuViewComment->isChecked()));

    for (int i = 1; i <= m_zones.ZoneCount(); ++i) {
        write(Zones, keyZone(i), FormatZoneRow(m_zones.row(i)));
    }
    write(Zones, u"NumZones"_s, number(m_zones.ZoneCount()));
    write(Zones, u"TIndex"_s, number(lstZones->topIndex()));
    write(Zones, u"LIndex"_s, number(lstZones->listIndex()));
    write(Zones, u"Hate List"_s, HateList);
    write(Zones, u"HZNP List"_s, HznpList);

    write(Misc, u"WarningGiven"_s, FormatBoolean(WarningGiven));

    for (int i = 0; i <= m_perZone.PLZCount; ++i) {
        const ZonePasswordRow& row = m_perZone.ZonePasswords(i);
        write(PasswordList, keyPlayerName(i), row.PlayerName);
        write(PasswordList, keyPlayerPassword(i), row.PlayerPassword);
        write(PasswordList, keyZoneName(i), row.ZoneName);
    }
    write(PasswordList, u"PLZCount"_s, number(m_perZone.PLZCount));
    for (int i = 1; i <= m_perZone.PLNCount; ++i) {
        const KnownPlayer& entry = m_perZone.KnownPlayers(i);
        write(PasswordList, keyPlayerNameList(i), entry.PlayerNameList);
        write(PasswordList, keyPlayerPasswordList(i), entry.PlayerPasswordList);
    }
    write(PasswordList, u"PLNCount"_s, number(m_perZone.PLNCount));

    for (int i = 0; i <= m_perZone.CLZCount; ++i) {
        const ZoneChannelRow& row = m_perZone.ZoneChannels(i);
        write(ChatChannelsList, keyChatChannel(i), row.ChatChannel);
        write(ChatChannelsList, keyZoneName(i), row.ZoneName);
    }
    write(ChatChannelsList, u"CLZCount"_s, number(m_perZone.CLZCount));
    for (int i = 1; i <= m_perZone.CLCCount; ++i) {
        write(ChatChannelsList, keyChatChannelsList(i), m_perZone.KnownChannels(i));
    }
    write(ChatChannelsList, u"CLCCount"_s, number(m_perZone.CLCCount));

    write(Misc, u"Download Time"_s, number(DownloadTime));
    write(Misc, u"Download Pause Time"_s, number(DownloadPauseTime));

    write(Priorities, u"SubSpacePriorityInZone"_s, number(SubSpacePriorityInZone));
    write(Priorities, u"SubSpacePriorityNotInZone"_s, number(SubSpacePriorityNotInZone));
    write(Priorities, u"OurAppPriorityInZone"_s, number(OurAppPriorityInZone));
    write(Priorities, u"OurAppPriorityNotInZone"_s, number(OurAppPriorityNotInZone));
    write(Priorities, u"EnablePriorities"_s, FormatBoolean(EnablePriorities));

    write(Misc, u"LaunchSleep"_s, number(LaunchSleep));
    write(Misc, u"FileComment"_s, FileComment);

    QString error;
    if (!ini.save(&error)) {
        // The old file stays whole; say so without showing any setting's value.
        AddStatus(u"Error: can't save the settings: "_s + error);
    }
}

void frmZonarium::UpdateHateList()
{
    if (HateList.isEmpty()) {
        return; // nothing is listed in an empty text
    }
    const ListedInText hated(HateList);
    std::vector<int> rows;
    for (int row = m_zones.ZoneCount(); row >= 1; --row) {
        if (hated.contains(m_zones.row(row).Name)) {
            rows.push_back(row);
        }
    }
    removeRowsKeepingView(std::move(rows));
}

void frmZonarium::UpdatechkAutoDownload()
{
    chkAutoDownload->setChecked(mnuAutoDownload->isChecked());
}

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
    if (m_platform.messageBoxes->show(this, {u"Replace current settings with default settings ?"_s,
                                             MsgButtons::YesNo, MsgIcon::Question, 1}) !=
        MsgResult::Yes) {
        return;
    }
    DefaultINI();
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

void frmZonarium::mnuEditINIFile_Click()
{
    // The file goes to the desktop's editor as one argument, never through a shell.
    for (;;) {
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
    QFont shown = font;
    // A font missing here (the classic "Terminal") still shows in fixed pitch.
    shown.setStyleHint(QFont::TypeWriter);
    lstZones->setFont(shown);
}

void frmZonarium::applyListColors(quint32 back, quint32 fore)
{
    QPalette palette = lstZones->palette();
    palette.setColor(QPalette::Base, ColorFromValue(back));
    palette.setColor(QPalette::Text, ColorFromValue(fore));
    lstZones->setPalette(palette);
}

} // namespace zonarium
