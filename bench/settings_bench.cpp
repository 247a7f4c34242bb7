// Loading and saving a settings file of a full zone list and a thousand rows in each
// per-zone table, through the real main window.
#include "BenchPlatform.h"

#include "app/MainWindow.h"
#include "core/Cp1252.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// gameFolder is an existing folder for the SubSpace Path, so the load asks for none; the
// warning about Favorite.lst was given.
QByteArray largeSettingsFile(int zones, int perZoneRows, const QString& gameFolder)
{
    // 0xFE separates the fields within a zone row. Code page 1252 holds it as one byte, so it
    // survives the encoding at the end.
    const QString thorn = QString(QChar(0xFE));
    QStringList lines;
    lines << u"[Misc]"_s << u"WarningGiven=True"_s << u"SubSpace Path="_s + gameFolder + u'/';
    lines << u"[Directory Servers]"_s << u"Server1=sscentral.sscuservers.net"_s << u"Current=0"_s
          << u"[Zones]"_s;
    for (int i = 1; i <= zones; ++i) {
        lines << u"Zone"_s + QString::number(i) + u'=' + QString::number(i % 300) + thorn +
                     u"Zone number "_s + QString::number(i) + thorn + u"10.1."_s +
                     QString::number(i / 256 % 256) + u'.' + QString::number(i % 256) + thorn +
                     QString::number(5000 + i % 40000 - 20000) + thorn +
                     u"A description of the zone, as long as many are"_s + thorn +
                     (i % 3 ? u"True"_s : u"False"_s);
    }
    lines << u"NumZones="_s + QString::number(zones) << u"TIndex=100"_s << u"LIndex=120"_s;
    lines << u"[Password List]"_s;
    // Index 0 is written as well, so 1000 gives 1001 entries, and PLZCount holds the last index
    // rather than the number of entries.
    for (int i = 0; i <= perZoneRows; ++i) {
        const QString n = QString::number(i);
        lines << u"PlayerName"_s + n + u"=Player "_s + n << u"PlayerPassword"_s + n + u"=pw"_s + n
              << u"ZoneName"_s + n + u"=Zone number "_s + n;
    }
    lines << u"PLZCount="_s + QString::number(perZoneRows);
    // These keys start at 1, so here PLNCount is both the last index and the number of entries.
    for (int i = 1; i <= perZoneRows; ++i) {
        const QString n = QString::number(i);
        lines << u"PlayerNameList"_s + n + u"=Player "_s + n
              << u"PlayerPasswordList"_s + n + u"=pw"_s + n;
    }
    lines << u"PLNCount="_s + QString::number(perZoneRows) << u"[Chat Channels List]"_s;
    // The ZoneName keys repeat those of the password section; only the section header written just
    // before tells the two sets apart.
    for (int i = 0; i <= perZoneRows; ++i) {
        const QString n = QString::number(i);
        lines << u"ChatChannel"_s + n + u"=chan"_s + n
              << u"ZoneName"_s + n + u"=Zone number "_s + n;
    }
    lines << u"CLZCount="_s + QString::number(perZoneRows);
    for (int i = 1; i <= perZoneRows; ++i) {
        lines << u"ChatChannelsList"_s + QString::number(i) + u"=chan"_s + QString::number(i);
    }
    lines << u"CLCCount="_s + QString::number(perZoneRows);
    // The join puts line ends only between lines, so the last line gets its own here.
    return encodeCp1252(QString(lines.join(u"\r\n"_s) + u"\r\n"_s));
}

// A settings file in a scratch folder, and the game's registry beside it.
struct ScratchSettings
{
    // Removed with its contents after the destructor's body has run, so the path override is gone
    // before the file is.
    QTemporaryDir folder;

    explicit ScratchSettings(int zones)
    {
        // The environment and the path override hold for the whole process, so a ScratchSettings
        // must exist before the window that is to use them.
        qputenv("WINEPREFIX", QFile::encodeName(folder.filePath(u"wine"_s)));
        setSettingsFilePathOverride(folder.filePath(u"Zonarium.ini"_s));
        QDir(folder.path()).mkdir(u"SubSpace"_s);
        QFile file(settingsFilePath());
        if (file.open(QIODevice::WriteOnly)) {
            file.write(largeSettingsFile(zones, 1000, folder.filePath(u"SubSpace"_s)));
        }
    }
    ~ScratchSettings() { setSettingsFilePathOverride(QString()); }
};

} // namespace

void BM_LoadSettings(benchmark::State& state)
{
    // Declared before the window and therefore destroyed after it: the window's whole life passes
    // with the override in place.
    ScratchSettings scratch(static_cast<int>(state.range(0)));
    bench::BenchPlatform platform;
    MainWindow window(platform.make());
    // One window serves every iteration, so from the second on a load replaces or meets the lists
    // left by the one before.
    for (auto _ : state) {
        window.loadSettings();
    }
    // The file lists as many zones as the benchmark's argument; any other number here shows that
    // the loads did not end with exactly that list.
    state.counters["zones"] = window.zones().count();
    platform.requireNoQuestion(state);
}
BENCHMARK(BM_LoadSettings)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_SaveSettings(benchmark::State& state)
{
    ScratchSettings scratch(static_cast<int>(state.range(0)));
    bench::BenchPlatform platform;
    MainWindow window(platform.make());
    // Loaded outside the timed loop, so only saving is measured, and zone 0 exists for the change
    // made before each save.
    window.loadSettings();
    for (auto _ : state) {
        // Every save really writes: one zone's count changes between saves.
        window.zones().setPlayers(0, PlayerCount(static_cast<int>(state.iterations())));
        window.saveSettings();
    }
    platform.requireNoQuestion(state);
}
BENCHMARK(BM_SaveSettings)->Arg(30000)->Unit(benchmark::kMillisecond);

// Splitting the rows of a full zone list, without the file around them.
void BM_ParseZoneRows(benchmark::State& state)
{
    const QString thorn = QString(QChar(0xFE));
    QStringList rows;
    for (int i = 0; i < state.range(0); ++i) {
        rows << QString::number(i % 300) + thorn + u"Zone number "_s + QString::number(i) + thorn +
                    u"10.1.2.3"_s + thorn + u"-12345"_s + thorn +
                    u"A description of the zone, as long as many are"_s + thorn + u"True"_s;
    }
    // One iteration parses the whole list: with 30000 rows, a result of 30 ms means 1 µs a row.
    for (auto _ : state) {
        for (const QString& row : rows) {
            // Marks the result as used, so the compiler cannot drop the parsing as dead code.
            benchmark::DoNotOptimize(parseZoneRow(row));
        }
    }
}
BENCHMARK(BM_ParseZoneRows)->Arg(30000)->Unit(benchmark::kMillisecond);
