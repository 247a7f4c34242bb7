// The settings as one value: built-in defaults, and loading it from the settings file, each
// setting on its own so that a value that does not convert or fit is skipped and the rest loads.
#include "settings/AppSettings.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsValues.h"

#include "core/Twips.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

using namespace settingskeys;

QStringList BuiltInDirectoryServers()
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

void ApplyDefaultSettings(AppSettings& settings, const SystemDefaults& system)
{
    WindowSettings& window = settings.Window;
    window.Servers = BuiltInDirectoryServers();
    window.CurrentServer = 0;
    window.State = 0;
    window.Bounds.width = 6900;
    window.Bounds.height = 9465;
    if (!system.ScreenArea.isEmpty()) {
        const QRect& area = system.ScreenArea;
        window.Bounds.left = (ToTwips(area.width()) - 6900) / 2.0 + ToTwips(area.left());
        window.Bounds.top = (ToTwips(area.height()) - 9465) / 2.0 + ToTwips(area.top());
    }
    window.ListFont = {u"Terminal"_s, 9, false, false, false, false};
    window.BackColor = 0;
    window.ForeColor = 1102079;
    window.ViewStatus = false;
    window.ViewComment = true;
    window.AutoDownload = false;

    ProgramOptions& options = settings.Options;
    options.DirectoryPort = 4990;
    options.SubSpacePath.clear();
    options.ContinuumPath.clear();
    options.DownloadTime = 10;
    options.DownloadPauseTime = 3;
    options.SubSpacePriorityInZone = 128;
    options.SubSpacePriorityNotInZone = 32;
    options.OurAppPriorityInZone = 32;
    options.OurAppPriorityNotInZone = 32;
    options.EnablePriorities = false;
    options.LaunchSleep = 500;
    options.FileComment.clear();

    // The default row serves every zone with the login and channel the game has now.
    ZonePasswordRow& login = settings.PerZone.ZonePasswords(0);
    login.PlayerName = system.PlayerName;
    login.PlayerPassword = system.PlayerPassword;
    login.ZoneName = PerZoneTables::AllZones;
    ZoneChannelRow& channel = settings.PerZone.ZoneChannels(0);
    channel.ChatChannel = ChannelFromChatName(system.ChatName);
    channel.ZoneName = PerZoneTables::AllZones;
}

namespace {

class SettingsReader final
{
public:
    explicit SettingsReader(const ProfileStore& ini) : m_ini(ini) {}

    QString text(const QString& section, const QString& key, const QString& current) const
    {
        return m_ini.ReadINI(section, key, current);
    }
    // Reads one setting over its holder; a value that does not convert or fit leaves it.
    void operator()(const QString& section, const QString& key, QString& holder) const
    {
        holder = m_ini.ReadINI(section, key, holder);
    }
    void operator()(const QString& section, const QString& key, bool& holder) const
    {
        ApplyBoolean(text(section, key, FormatBoolean(holder)), holder);
    }
    void operator()(const QString& section, const QString& key, double& holder) const
    {
        ApplyReal(text(section, key, FormatReal(holder)), holder);
    }
    // A port keeps its 16 bits in the file as a signed number, as zone rows do.
    void operator()(const QString& section, const QString& key, quint16& port) const
    {
        auto stored = static_cast<qint16>(port);
        (*this)(section, key, stored);
        port = static_cast<quint16>(stored);
    }
    template <typename T>
    requires std::is_integral_v<T>
    void operator()(const QString& section, const QString& key, T& holder) const
    {
        ApplyWhole(text(section, key, QString::number(holder)), holder);
    }

private:
    const ProfileStore& m_ini;
};

void loadServers(const SettingsReader& read, WindowSettings& window)
{
    // Directory servers up to the first empty key, each name once whatever its letter case.
    window.Servers.clear();
    for (int i = 1;; ++i) {
        const QString server = read.text(DirectoryServers, keyWithNumber(u"Server"_s, i), {});
        if (server.isEmpty()) {
            break;
        }
        const QString lowered = server.toLower();
        const bool known =
            std::any_of(window.Servers.cbegin(), window.Servers.cend(),
                        [&lowered](const QString& held) { return held.toLower() == lowered; });
        if (!known) {
            window.Servers.append(server);
        }
    }
    qint16 current = -1;
    read(DirectoryServers, u"Current"_s, current);
    window.CurrentServer = current >= -1 && current < window.Servers.size() ? current : -1;
}

void loadZones(const ProfileStore& ini, const SettingsReader& read, AppSettings& settings)
{
    // A count that does not convert keeps the present one; a missing count is none.
    qint16 numZones = static_cast<qint16>(settings.Zones.size());
    ApplyWhole(read.text(Zones, u"NumZones"_s, u"0"_s), numZones);
    const int rows = std::clamp<int>(numZones, 0, ZoneTable::Capacity);
    NumberedKey zoneKey(u"Zone"_s);
    settings.Zones.clear();
    settings.Zones.reserve(static_cast<std::size_t>(rows));
    qint16 online = 0;
    for (int i = 1; i <= rows; ++i) {
        const auto row = ini.findValue(Zones, zoneKey(i));
        if (!row || row->isEmpty()) {
            settings.Zones.emplace_back();
            continue;
        }
        settings.Zones.push_back(ParseZoneRow(*row));
        online = static_cast<qint16>(online + (settings.Zones.back().Seen ? 1 : 0));
    }
    settings.OnlineZones = online;

    // Where the list stands counts only for a line the loaded list has.
    const qint16 count = static_cast<qint16>(settings.Zones.size());
    const auto index = [&read, count](const QString& key, int lowest) -> std::optional<qint16> {
        qint16 value = 0;
        const QString text = read.text(Zones, key, {});
        if (!text.isEmpty() && ApplyWhole(text, value) && value >= lowest && value < count) {
            return value;
        }
        return std::nullopt;
    };
    settings.Window.TopIndex = index(u"TIndex"_s, 0);
    settings.Window.ListIndex = index(u"LIndex"_s, -1);
}

void loadPerZone(const SettingsReader& read, PerZoneTables& tables)
{
    ForEachPerZoneList(tables, [&read](const QString& section, const QString& countKey,
                                       qint16& count, int first, const QStringList& stems,
                                       auto&& fields) {
        read(section, countKey, count);
        // Kept within what the table can hold.
        count = static_cast<qint16>(boundedCount(count, 0));
        std::vector<NumberedKey> keys(stems.cbegin(), stems.cend());
        for (int i = first; i <= count; ++i) {
            std::size_t field = 0;
            fields(i, [&](QString& holder) { read(section, keys[field++](i), holder); });
        }
    });
}

} // namespace

void LoadSettings(const ProfileStore& ini, AppSettings& settings)
{
    const SettingsReader read(ini);
    WindowSettings& window = settings.Window;
    loadServers(read, window);
    // The state is normal unless the file names another that exists; a size must be positive.
    window.State = 0;
    const double size = window.ListFont.Size;
    ForEachPlainSetting(settings, SettingsRun::BeforeZones, read);
    if (window.State < 0 || window.State > 2) {
        window.State = 0;
    }
    if (!(window.ListFont.Size > 0)) {
        window.ListFont.Size = size;
    }
    loadZones(ini, read, settings);
    ForEachPlainSetting(settings, SettingsRun::BeforePerZone, read);
    loadPerZone(read, settings.PerZone);
    ForEachPlainSetting(settings, SettingsRun::Last, read);
}

} // namespace zonarium
