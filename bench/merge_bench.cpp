// Merging a downloaded list into a full table, through the real main window.
#include "app/frmZonarium.h"
#include "core/Cp1252.h"
#include "directory/ByteText.h"
#include "dirserver/DirectoryServer.h"
#include "dirserver/ZoneListing.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QComboBox>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

QString addressOf(int i)
{
    return u"10."_s + QString::number(i / 65536) + u'.' + QString::number(i / 256 % 256) + u'.' +
           QString::number(i % 256);
}

QByteArray listEntry(int i)
{
    QByteArray bytes;
    bytes += static_cast<char>(10);
    bytes += static_cast<char>(i / 65536);
    bytes += static_cast<char>(i / 256 % 256);
    bytes += static_cast<char>(i % 256);
    const quint16 port = 5000;
    bytes += LongToBytes(port).left(2);
    bytes += LongToBytes(i % 250).left(2);
    bytes += QByteArray("\x01\x00\x86\x00\x00\x00", 6);
    QByteArray name = EncodeCp1252(QString(u"Zone number "_s + QString::number(i)));
    name.append(64 - name.size(), '\0');
    bytes += name + "A description of the zone, as long as many are" + '\0';
    return bytes;
}

} // namespace

// A 30000-zone list into a full 30000-row table: all but a thousand zones known, and no room
// for those thousand.
void BM_MergeZoneList(benchmark::State& state)
{
    const int zones = static_cast<int>(state.range(0));
    frmZonarium window(Platform::system());
    window.show();
    QByteArray data("\x01", 1);
    for (int i = 1000; i < zones + 1000; ++i) {
        data += listEntry(i);
    }
    for (auto _ : state) {
        state.PauseTiming();
        window.zones().clear();
        for (int i = 0; i < zones; ++i) {
            ZoneRecord zone;
            zone.Address = addressOf(i);
            zone.Port = 5000;
            zone.Name = u"Zone number "_s + QString::number(i);
            window.zones().append(zone);
        }
        window.zones().HaveZone(QString(), 0); // the index is built, as after any search
        state.ResumeTiming();
        window.GenerateZonarium(data);
        QApplication::processEvents();
    }
    state.counters["rows"] = window.zones().ZoneCount();
}
BENCHMARK(BM_MergeZoneList)->Arg(30000)->Unit(benchmark::kMillisecond);

// A whole download of a full list over loopback from the project's server, run in the same
// event loop as the window: handshake, every piece acknowledged, the merge and the repaint.
void BM_LoopbackDownload(benchmark::State& state)
{
    QRandomGenerator random(1);
    dirserver::DirectoryServer server(
        dirserver::generateZones(static_cast<int>(state.range(0)), random),
        dirserver::SessionOptions{}, 7);
    server.listen(QHostAddress::LocalHost, 0, nullptr);
    frmZonarium window(Platform::system());
    window.DefaultVariables();
    window.show();
    window.cmbDirectoryServer->setEditText(u"127.0.0.1"_s);
    window.DirectoryPort = static_cast<qint16>(server.port());
    for (auto _ : state) {
        window.mnuDownload_Click();
        while (!window.StartedDownload.isEmpty()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    state.counters["zones"] = window.zones().ZoneCount();
}
BENCHMARK(BM_LoopbackDownload)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(5);
