// Writing the settings as one value into the settings file.
#include "settings/AppSettings.h"

#include "settings/ProfileStore.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsValues.h"

using namespace Qt::StringLiterals;

namespace zonarium {

using namespace settingskeys;

namespace {

// Turns each setting into its file text and hands it to the store. The holder's type picks the
// overload, so a field's declared type decides its form in the file. Values reach only the store's
// lines in memory here; ProfileStore::save() puts them on disk.
class SettingsWriter final
{
public:
    explicit SettingsWriter(ProfileStore& ini) : m_ini(ini) {}

    void operator()(const QString& section, const QString& key, const QString& value) const
    {
        m_ini.writeValue(section, key, value);
    }
    void operator()(const QString& section, const QString& key, bool value) const
    {
        m_ini.writeValue(section, key, formatBoolean(value));
    }
    void operator()(const QString& section, const QString& key, double value) const
    {
        m_ini.writeValue(section, key, formatReal(value));
    }
    // A port keeps its 16 bits in the file as a signed number, as zone rows do.
    void operator()(const QString& section, const QString& key, quint16 port) const
    {
        (*this)(section, key, static_cast<qint16>(port));
    }
    // Takes the integers that have no overload of their own, including the qint16 a port is cast
    // to: port 40000 is written as -25536. A quint8 is promoted to int by QString::number, so 10
    // gives "10" and not a character.
    template <typename T>
    requires std::is_integral_v<T>
    void operator()(const QString& section, const QString& key, T value) const
    {
        m_ini.writeValue(section, key, QString::number(value));
    }

private:
    ProfileStore& m_ini;
};

} // namespace

void writeSettingsTo(const AppSettings& settings, ProfileStore& ini)
{
    writeSettingsTo(settings, settings.zones, ini);
}

void writeSettingsTo(const AppSettings& settings, std::span<const ZoneRecord> zoneList,
                  ProfileStore& ini)
{
    const SettingsWriter write(ini);
    const WindowSettings& window = settings.window;
    // Keys count from 1 without gaps, because loading stops at the first missing or empty one.
    // Current stays a zero-based index: 0 means Server1.
    for (int i = 0; i < window.servers.size(); ++i) {
        write(DirectoryServers, keyWithNumber(u"Server"_s, i + 1), window.servers[i]);
    }
    // What a list no longer holds leaves the file: a removed password must not stay on disk.
    ini.removeNumberedKeys(DirectoryServers, u"Server"_s, static_cast<int>(window.servers.size()));
    write(DirectoryServers, u"Current"_s, window.currentServer);
    forEachPlainSetting(settings, SettingsRun::BeforeZones, write);

    NumberedKey zoneKey(u"Zone"_s);
    const int zones = static_cast<int>(zoneList.size());
    for (int i = 1; i <= zones; ++i) {
        write(Zones, zoneKey(i), formatZoneRow(zoneList[static_cast<std::size_t>(i - 1)]));
    }
    write(Zones, u"NumZones"_s, zones);
    // With 3 zones, Zone3 stays and Zone4 upwards go.
    ini.removeNumberedKeys(Zones, u"Zone"_s, zones);
    // An unset position is written as the first line with no selection, so on a non-empty list it
    // loads back as 0 rather than as unset.
    write(Zones, u"TIndex"_s, window.topIndex.value_or(0));
    write(Zones, u"LIndex"_s, window.listIndex.value_or(-1));
    forEachPlainSetting(settings, SettingsRun::BeforePerZone, write);

    forEachPerZoneList(settings.perZone, [&](const QString& section, const QString& countKey,
                                             int count, int first, const QStringList& stems,
                                             auto&& fields) {
        std::vector<NumberedKey> keys(stems.cbegin(), stems.cend());
        // count is the number of the last row, not a row total, so the loop includes it. The field
        // index restarts with each row to pair the fields with the stems in order.
        for (int i = first; i <= count; ++i) {
            std::size_t field = 0;
            fields(i, [&](const QString& value) { write(section, keys[field++](i), value); });
        }
        write(section, countKey, count);
        // Each stem has its own key per row, so all of them are trimmed past count.
        for (const QString& stem : stems) {
            ini.removeNumberedKeys(section, stem, count);
        }
    });
    forEachPlainSetting(settings, SettingsRun::Last, write);

    const int watches = static_cast<int>(settings.watches.size());
    write(Watch, u"Count"_s, watches);
    NumberedKey watchKey(u"Zone"_s);
    for (int i = 1; i <= watches; ++i) {
        write(Watch, watchKey(i),
              formatWatchRow(settings.watches[static_cast<std::size_t>(i - 1)]));
    }
    // With no watches left, Count is 0 and every key from Zone1 on is removed. The zone list's
    // keys share this stem but sit in another section, so they are untouched.
    ini.removeNumberedKeys(Watch, u"Zone"_s, watches);
}

} // namespace zonarium
