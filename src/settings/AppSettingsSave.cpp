// Writing the settings as one value into the settings file.
#include "settings/AppSettings.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsValues.h"

using namespace Qt::StringLiterals;

namespace zonarium {

using namespace settingskeys;

namespace {

class SettingsWriter final
{
public:
    explicit SettingsWriter(ProfileStore& ini) : m_ini(ini) {}

    void operator()(const QString& section, const QString& key, const QString& value) const
    {
        m_ini.WriteINI(section, key, value);
    }
    void operator()(const QString& section, const QString& key, bool value) const
    {
        m_ini.WriteINI(section, key, FormatBoolean(value));
    }
    void operator()(const QString& section, const QString& key, double value) const
    {
        m_ini.WriteINI(section, key, FormatReal(value));
    }
    // A port keeps its 16 bits in the file as a signed number, as zone rows do.
    void operator()(const QString& section, const QString& key, quint16 port) const
    {
        (*this)(section, key, static_cast<qint16>(port));
    }
    template <typename T>
    requires std::is_integral_v<T>
    void operator()(const QString& section, const QString& key, T value) const
    {
        m_ini.WriteINI(section, key, QString::number(value));
    }

private:
    ProfileStore& m_ini;
};

} // namespace

void SaveSettings(const AppSettings& settings, ProfileStore& ini)
{
    SaveSettings(settings, settings.Zones, ini);
}

void SaveSettings(const AppSettings& settings, std::span<const ZoneRecord> zoneList,
                  ProfileStore& ini)
{
    const SettingsWriter write(ini);
    const WindowSettings& window = settings.Window;
    for (int i = 0; i < window.Servers.size(); ++i) {
        write(DirectoryServers, keyWithNumber(u"Server"_s, i + 1), window.Servers[i]);
    }
    // What a list no longer holds leaves the file: a removed password must not stay on disk.
    ini.removeNumberedKeys(DirectoryServers, u"Server"_s, static_cast<int>(window.Servers.size()));
    write(DirectoryServers, u"Current"_s, window.CurrentServer);
    ForEachPlainSetting(settings, SettingsRun::BeforeZones, write);

    NumberedKey zoneKey(u"Zone"_s);
    const int zones = static_cast<int>(zoneList.size());
    for (int i = 1; i <= zones; ++i) {
        write(Zones, zoneKey(i), FormatZoneRow(zoneList[static_cast<std::size_t>(i - 1)]));
    }
    write(Zones, u"NumZones"_s, zones);
    ini.removeNumberedKeys(Zones, u"Zone"_s, zones);
    write(Zones, u"TIndex"_s, window.TopIndex.value_or(0));
    write(Zones, u"LIndex"_s, window.ListIndex.value_or(-1));
    ForEachPlainSetting(settings, SettingsRun::BeforePerZone, write);

    ForEachPerZoneList(settings.PerZone, [&](const QString& section, const QString& countKey,
                                             qint16 count, int first, const QStringList& stems,
                                             auto&& fields) {
        std::vector<NumberedKey> keys(stems.cbegin(), stems.cend());
        for (int i = first; i <= count; ++i) {
            std::size_t field = 0;
            fields(i, [&](const QString& value) { write(section, keys[field++](i), value); });
        }
        write(section, countKey, count);
        for (const QString& stem : stems) {
            ini.removeNumberedKeys(section, stem, count);
        }
    });
    ForEachPlainSetting(settings, SettingsRun::Last, write);
}

} // namespace zonarium
