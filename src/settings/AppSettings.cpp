// The settings as one value: built-in defaults, and loading it from the settings file, each
// setting on its own so that a value that does not convert or fit is skipped and the rest loads.
#include "settings/AppSettings.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsValues.h"

#include "core/Twips.h"

#include <QSet>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium {

using namespace settingskeys;

QStringList builtInDirectoryServers()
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

void applyDefaults(AppSettings& settings, const SystemDefaults& system)
{
    WindowSettings& window = settings.window;
    window.servers = builtInDirectoryServers();
    window.currentServer = 0;
    window.state = 0;
    window.bounds.width = 6900;
    window.bounds.height = 9465;
    if (!system.screenArea.isEmpty()) {
        const QRect& area = system.screenArea;
        window.bounds.left = (toTwips(area.width()) - 6900) / 2.0 + toTwips(area.left());
        window.bounds.top = (toTwips(area.height()) - 9465) / 2.0 + toTwips(area.top());
    }
    window.listFont = {u"Terminal"_s, 9, false, false, false, false};
    window.backColor = 0;
    window.foreColor = 1102079;
    window.viewStatus = false;
    window.viewComment = true;
    window.autoDownload = false;
    const WindowSettings design;
    window.commentHeight = design.commentHeight;
    window.statusHeight = design.statusHeight;

    ProgramOptions& options = settings.options;
    options.directoryPort = 4990;
    options.subSpacePath.clear();
    options.continuumPath.clear();
    options.downloadTime = 10;
    options.downloadPauseTime = 3;
    options.subSpacePriorityInZone = 128;
    options.subSpacePriorityNotInZone = 32;
    options.ourAppPriorityInZone = 32;
    options.ourAppPriorityNotInZone = 32;
    options.enablePriorities = false;
    options.launchSleep = 500;
    options.fileComment.clear();

    // The default row serves every zone with the login and channel the game has now.
    ZonePasswordRow& login = settings.perZone.zonePasswords(0);
    login.playerName = system.playerName;
    login.playerPassword = system.playerPassword;
    login.zoneName = PerZoneTables::AllZones;
    ZoneChannelRow& channel = settings.perZone.zoneChannels(0);
    channel.chatChannel = channelFromChatName(system.chatName);
    channel.zoneName = PerZoneTables::AllZones;
}

namespace {

class SettingsReader final
{
public:
    explicit SettingsReader(const ProfileStore& ini) : m_ini(ini) {}

    QString text(const QString& section, const QString& key, const QString& current) const
    {
        return m_ini.readValue(section, key, current);
    }
    // Reads one setting over its holder; a value that does not convert or fit leaves it.
    void operator()(const QString& section, const QString& key, QString& holder) const
    {
        holder = m_ini.readValue(section, key, holder);
    }
    void operator()(const QString& section, const QString& key, bool& holder) const
    {
        applyBoolean(text(section, key, formatBoolean(holder)), holder);
    }
    void operator()(const QString& section, const QString& key, double& holder) const
    {
        applyReal(text(section, key, formatReal(holder)), holder);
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
        applyWhole(text(section, key, QString::number(holder)), holder);
    }

private:
    const ProfileStore& m_ini;
};

void loadServers(const SettingsReader& read, WindowSettings& window)
{
    // Directory servers up to the first empty key, each name once whatever its letter case.
    window.servers.clear();
    for (int i = 1;; ++i) {
        const QString server = read.text(DirectoryServers, keyWithNumber(u"Server"_s, i), {});
        if (server.isEmpty()) {
            break;
        }
        const QString lowered = server.toLower();
        const bool known =
            std::any_of(window.servers.cbegin(), window.servers.cend(),
                        [&lowered](const QString& held) { return held.toLower() == lowered; });
        if (!known) {
            window.servers.append(server);
        }
    }
    qint16 current = -1;
    read(DirectoryServers, u"Current"_s, current);
    window.currentServer = current >= -1 && current < window.servers.size() ? current : -1;
}

void loadZones(const ProfileStore& ini, const SettingsReader& read, AppSettings& settings)
{
    // A count that does not convert keeps the present one; a missing count is none.
    qint16 numZones = static_cast<qint16>(settings.zones.size());
    applyWhole(read.text(Zones, u"NumZones"_s, u"0"_s), numZones);
    const int rows = std::clamp<int>(numZones, 0, ZoneTable::Capacity);
    NumberedKey zoneKey(u"Zone"_s);
    settings.zones.clear();
    settings.zones.reserve(static_cast<std::size_t>(rows));
    qint16 online = 0;
    for (int i = 1; i <= rows; ++i) {
        const auto row = ini.findValue(Zones, zoneKey(i));
        if (!row || row->isEmpty()) {
            settings.zones.emplace_back();
            continue;
        }
        settings.zones.push_back(parseZoneRow(*row));
        online = static_cast<qint16>(online + (settings.zones.back().seen ? 1 : 0));
    }
    settings.onlineZones = online;

    // Where the list stands counts only for a line the loaded list has.
    const qint16 count = static_cast<qint16>(settings.zones.size());
    const auto index = [&read, count](const QString& key, int lowest) -> std::optional<qint16> {
        qint16 value = 0;
        const QString text = read.text(Zones, key, {});
        if (!text.isEmpty() && applyWhole(text, value) && value >= lowest && value < count) {
            return value;
        }
        return std::nullopt;
    };
    settings.window.topIndex = index(u"TIndex"_s, 0);
    settings.window.listIndex = index(u"LIndex"_s, -1);
}

void loadPerZone(const SettingsReader& read, PerZoneTables& tables)
{
    forEachPerZoneList(tables, [&read](const QString& section, const QString& countKey, int& count,
                                       int first, const QStringList& stems, auto&& fields) {
        // The file's counts are 16-bit numbers; kept within what the table can hold.
        auto stored = static_cast<qint16>(count);
        read(section, countKey, stored);
        count = boundedCount(stored, 0);
        std::vector<NumberedKey> keys(stems.cbegin(), stems.cend());
        for (int i = first; i <= count; ++i) {
            std::size_t field = 0;
            fields(i, [&](QString& holder) { read(section, keys[field++](i), holder); });
        }
    });
}

void loadWatches(const ProfileStore& ini, std::vector<ZoneWatch>& watches)
{
    // Rows that are not watches, or watch a zone an earlier row watches, are skipped.
    watches.clear();
    qint32 count = 0;
    applyWhole(ini.readValue(Watch, u"Count"_s, u"0"_s), count);
    count = std::clamp(count, 0, ZoneTable::Capacity);
    NumberedKey key(u"Zone"_s);
    QSet<std::pair<QString, quint16>> watched;
    for (int i = 1; i <= count; ++i) {
        const auto row = ini.findValue(Watch, key(i));
        const std::optional<ZoneWatch> watch = row ? parseWatchRow(*row) : std::nullopt;
        if (watch && !watched.contains({watch->address, watch->port})) {
            watched.insert({watch->address, watch->port});
            watches.push_back(*watch);
        }
    }
}

} // namespace

void readSettingsFrom(const ProfileStore& ini, AppSettings& settings)
{
    const SettingsReader read(ini);
    WindowSettings& window = settings.window;
    // A new file keeps the built-in servers, so the first download has somewhere to go.
    if (!ini.isNew()) {
        loadServers(read, window);
    }
    // The state is normal unless the file names another that exists; a size must be positive.
    window.state = 0;
    const double size = window.listFont.size;
    forEachPlainSetting(settings, SettingsRun::BeforeZones, read);
    if (window.state < 0 || window.state > 2) {
        window.state = 0;
    }
    if (!(window.listFont.size > 0)) {
        window.listFont.size = size;
    }
    loadZones(ini, read, settings);
    forEachPlainSetting(settings, SettingsRun::BeforePerZone, read);
    loadPerZone(read, settings.perZone);
    forEachPlainSetting(settings, SettingsRun::Last, read);
    loadWatches(ini, settings.watches);
}

} // namespace zonarium
