// The settings file of a full zone list: the load reads every key once, the save writes every
// key once. Both must stay far below what a user notices at start-up and close.
#include "settings/ProfileStore.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using zonarium::ProfileStore;

struct Key
{
    QString section;
    QString key;
};

// Every key a save of `zones` zones writes, in the order it writes them, with about 4000 keys
// of the other sections.
std::vector<Key> SettingsKeys(int zones)
{
    std::vector<Key> keys;
    const auto add = [&keys](const QString& section, const QString& key) {
        keys.push_back({section, key});
    };
    for (int i = 1; i <= 9; ++i) {
        add(u"Directory Servers"_s, u"Server"_s + QString::number(i));
    }
    for (const char16_t* key : {u"State", u"Width", u"Height", u"Left", u"Top"}) {
        add(u"Window"_s, QStringView(key).toString());
    }
    for (const char16_t* key : {u"Back Color", u"Fore Color", u"SubSpace Path", u"LaunchSleep"}) {
        add(u"Misc"_s, QStringView(key).toString());
    }
    for (int i = 1; i <= zones; ++i) {
        add(u"Zones"_s, u"Zone"_s + QString::number(i));
    }
    add(u"Zones"_s, u"NumZones"_s);
    for (int i = 0; i <= 1000; ++i) {
        for (const char16_t* key : {u"PlayerName", u"PlayerPassword", u"ZoneName"}) {
            add(u"Password List"_s, QStringView(key) + QString::number(i));
        }
    }
    for (int i = 0; i <= 500; ++i) {
        add(u"Chat Channels List"_s, u"ChatChannelsList"_s + QString::number(i));
    }
    return keys;
}

QString ValueFor(int index, int round)
{
    return QString::number(index % 97 + round) + u"\u00FEZone number "_s + QString::number(index) +
           u"\u00FE10.1.2.3\u00FE"_s + QString::number(5000 + index % 1000) +
           u"\u00FEA zone of the list, described in a line of some length\u00FETrue"_s;
}

// A store written from scratch holding every key, as the first save leaves the file.
QByteArray SettingsFile(const std::vector<Key>& keys)
{
    ProfileStore store(QString{});
    store.loadFromBytes({});
    for (std::size_t i = 0; i < keys.size(); ++i) {
        store.writeValue(keys[i].section, keys[i].key, ValueFor(static_cast<int>(i), 0));
    }
    return store.toBytes();
}

struct Fixture
{
    explicit Fixture(int zones)
        : keys(SettingsKeys(zones)), path(folder.filePath(u"Zonarium.ini"_s))
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(SettingsFile(keys));
        }
    }
    QTemporaryDir folder;
    std::vector<Key> keys;
    QString path;
};

void BM_ProfileParse(benchmark::State& state)
{
    const Fixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ProfileStore store(fixture.path);
        store.load();
        for (const Key& key : fixture.keys) {
            benchmark::DoNotOptimize(store.readValue(key.section, key.key, QString()));
        }
    }
    state.counters["keys"] = static_cast<double>(fixture.keys.size());
    state.counters["bytes"] = static_cast<double>(QFile(fixture.path).size());
}
BENCHMARK(BM_ProfileParse)->Arg(30000)->Unit(benchmark::kMillisecond);

// Every value changed, the worst case: each write replaces its line.
void BM_ProfileWriteAll(benchmark::State& state)
{
    const Fixture fixture(static_cast<int>(state.range(0)));
    std::vector<QString> values;
    for (std::size_t i = 0; i < fixture.keys.size(); ++i) {
        values.push_back(ValueFor(static_cast<int>(i), 1));
    }
    for (auto _ : state) {
        state.PauseTiming();
        ProfileStore store(fixture.path);
        store.load();
        state.ResumeTiming();
        for (std::size_t i = 0; i < fixture.keys.size(); ++i) {
            store.writeValue(fixture.keys[i].section, fixture.keys[i].key, values[i]);
        }
        benchmark::DoNotOptimize(store.toBytes());
    }
}
BENCHMARK(BM_ProfileWriteAll)->Arg(30000)->Unit(benchmark::kMillisecond);

// The first save: every key new.
void BM_ProfileWriteNew(benchmark::State& state)
{
    const std::vector<Key> keys = SettingsKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SettingsFile(keys));
    }
}
BENCHMARK(BM_ProfileWriteNew)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
