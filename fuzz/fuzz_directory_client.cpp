// Feeds a download arbitrary datagrams, as a hostile or broken server might send them:
// the input is a sequence of [length byte][datagram] records. The first record decides
// whether the conversation is encrypted. Nothing may crash, read out of bounds or hang.
#include "FuzzSupport.h"

#include "directory/DownloadController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    QByteArrayView input = fuzz::InputBytes(data, size);
    ZoneTable zones;
    DownloadController controller(zones, [] { return MergeLists{}; });
    QObject::connect(&controller, &DownloadController::listArrived, &controller,
                     [](const QByteArray& list) { fuzz::Require(list.size() < 64 * 1024 * 1024); });
    DirectoryClient& client = controller.client();
    client.startDownload();
    if (!input.isEmpty()) {
        // An odd first byte: the server answered with a key of its own, so what follows is
        // decrypted as a real server's packets would be. Otherwise the input may answer.
        const bool encrypted = static_cast<quint8>(input[0]) % 2 == 1;
        client.awaitEncryptionResponse(encrypted ? 0x12345678 : 0);
        if (encrypted) {
            client.processPacket(QByteArray("\x00\x02\x11\x22\x33\x44", 6));
        }
        input = input.sliced(1);
    }
    while (!input.isEmpty()) {
        const qsizetype length =
            std::min<qsizetype>(static_cast<quint8>(input[0]) * 3, input.size() - 1);
        client.receiveDatagram(input.sliced(1, length).toByteArray());
        input = input.sliced(1 + length);
    }
    return 0;
}
