// Merging a downloaded list into a full table, as the download controller does when a list
// arrives, without a window; and a whole download through the real main window.
#include "BenchPlatform.h"

#include "app/MainWindow.h"
#include "core/Cp1252.h"
#include "directory/ByteText.h"
#include "directory/DownloadController.h"
#include "dirserver/DirectoryServer.h"
#include "dirserver/ZoneListing.h"

#include <QAction>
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
    bytes += longToBytes(port).left(2);
    bytes += longToBytes(i % 250).left(2);
    bytes += QByteArray("\x01\x00\x86\x00\x00\x00", 6);
    QByteArray name = encodeCp1252(QString(u"Zone number "_s + QString::number(i)));
    name.append(64 - name.size(), '\0');
    bytes += name + "A description of the zone, as long as many are" + '\0';
    return bytes;
}

} // namespace

// A 30000-zone list into a full 30000-row table: all but a thousand zones known, and no room
// for those thousand. /1 with a Hate List and an H.Z.N.P. List that hide nothing, so every
// name is also searched; /0 with both empty, as at the first start.
void BM_MergeZoneList(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const MergeLists lists =
        state.range(1) != 0 ? MergeLists{u"no such zone"_s, u"nor this one"_s} : MergeLists{};
    ZoneTable zones;
    DownloadController controller(zones, [&lists] { return lists; });
    QByteArray data("\x01", 1);
    for (int i = 1000; i < count + 1000; ++i) {
        data += listEntry(i);
    }
    for (auto _ : state) {
        state.PauseTiming();
        zones.clear();
        for (int i = 0; i < count; ++i) {
            ZoneRecord zone;
            zone.address = addressOf(i);
            zone.port = 5000;
            zone.name = u"Zone number "_s + QString::number(i);
            zones.append(zone);
        }
        zones.findZone(QString(), 0); // the index is built, as after any search
        state.ResumeTiming();
        controller.mergeList(data);
    }
    state.counters["rows"] = zones.count();
}
BENCHMARK(BM_MergeZoneList)->Args({30000, 0})->Args({30000, 1})->Unit(benchmark::kMillisecond);

// A whole download of a full list over loopback from the project's server, run in the same
// event loop as the window: handshake, every piece acknowledged, the merge and the repaint.
void BM_LoopbackDownload(benchmark::State& state)
{
    QRandomGenerator random(1);
    dirserver::DirectoryServer server(
        dirserver::generateZones(static_cast<int>(state.range(0)), random),
        dirserver::SessionOptions{}, 7);
    server.listen(QHostAddress::LocalHost, 0, nullptr);
    bench::BenchPlatform platform;
    MainWindow window(platform.make());
    window.options().downloadTime = 255;
    window.show();
    window.findChild<QComboBox*>(u"directoryServerBox"_s)->setEditText(u"127.0.0.1"_s);
    window.options().directoryPort = server.port();
    QAction* download = window.findChild<QAction*>(u"actionDownload"_s);
    for (auto _ : state) {
        download->trigger();
        while (window.download().started()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    state.counters["zones"] = window.zones().count();
}
BENCHMARK(BM_LoopbackDownload)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(5);

namespace {

QByteArray listPiece(quint32 id, quint32 total, qsizetype dataBytes)
{
    return QByteArray("\x00\x03", 2) + longToBytes(static_cast<qint32>(id)) +
           QByteArray("\x00\x0A", 2) + longToBytes(static_cast<qint32>(total)) +
           QByteArray(dataBytes, 'z');
}

} // namespace

// Collecting a list of many pieces in the order a hostile server would choose: the last
// piece first, then all the others but the first, which comes at the very end. Each piece
// must cost the same however many are in.
void BM_CollectPieces(benchmark::State& state)
{
    const auto pieces = static_cast<quint32>(state.range(0));
    const quint32 total = (pieces - 1) * 480 + 100;
    std::vector<QByteArray> packets;
    packets.push_back(listPiece(pieces - 1, total, 100));
    for (quint32 id = 1; id + 1 < pieces; ++id) {
        packets.push_back(listPiece(id, total, 480));
    }
    packets.push_back(listPiece(0, total, 480));
    for (auto _ : state) {
        ZoneTable zones;
        DownloadController controller(zones, [] { return MergeLists{}; });
        qsizetype listBytes = 0;
        QObject::connect(&controller, &DownloadController::listArrived, &controller,
                         [&](const QByteArray& list) { listBytes = list.size(); });
        DirectoryClient& client = controller.client();
        for (const QByteArray& packet : packets) {
            client.processPacket(packet);
        }
        if (listBytes != total) {
            state.SkipWithError("the list was not completed");
        }
    }
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_CollectPieces)->Arg(1000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
