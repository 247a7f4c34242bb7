// Encrypts and decrypts arbitrary packets under an arbitrary key (the input's first four
// bytes) and checks that the cipher keeps its promises: lengths and clear bytes unchanged,
// decryption undoes encryption, key 0 changes nothing, and explicit clear bytes agree with the packet's own.
#include "FuzzSupport.h"
#include "directory/ByteText.h"
#include "directory/VieCipher.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

using zonarium::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    const QByteArrayView bytes = fuzz::InputBytes(data, size);
    if (bytes.size() < 5) {
        return 0;
    }
    const qint32 key = bytesToLong(bytes.first(4));
    const qsizetype clearBytes = 1 + (static_cast<quint8>(bytes[4]) % 2);
    const QByteArray plain = bytes.sliced(5).toByteArray();

    const VieCipher cipher(key);
    QByteArray packet = plain;
    cipher.encrypt(packet);
    Require(packet.size() == plain.size());
    const qsizetype clear = qMin(VieCipher::clearBytesOf(plain), plain.size());
    Require(packet.first(clear) == plain.first(clear));
    Require(key != 0 || packet == plain);
    const QByteArray encrypted = packet;
    cipher.decrypt(packet);
    Require(packet == plain);

    QByteArray explicitClear = plain;
    cipher.encrypt(explicitClear, clearBytes);
    Require(clearBytes != VieCipher::clearBytesOf(plain) || explicitClear == encrypted);
    cipher.decrypt(explicitClear, clearBytes);
    Require(explicitClear == plain);
    return 0;
}
