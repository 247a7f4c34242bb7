// Encrypts and decrypts arbitrary packets under an arbitrary key (the input's first four
// bytes) and checks that the cipher keeps its promises: lengths and clear bytes unchanged,
// decryption undoes encryption, key 0 changes nothing, and the library calls agree with it.
#include "FuzzSupport.h"
#include "directory/ByteText.h"
#include "directory/VieCipher.h"
#include "directory/modEncryption.h"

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
    const qint32 key = BytesToLong(bytes.first(4));
    const int skip = 2 + (static_cast<quint8>(bytes[4]) % 2); // what callers pass: 2 or 3
    const QByteArray plain = bytes.sliced(5).toByteArray();

    const VieCipher cipher(key);
    QByteArray packet = plain;
    cipher.encrypt(packet);
    Require(packet.size() == plain.size());
    const qsizetype clear = qMin(VieCipher::clearBytesOf(plain), plain.size());
    Require(packet.first(clear) == plain.first(clear));
    Require(key != 0 || packet == plain);
    cipher.decrypt(packet);
    Require(packet == plain);

    EncryptionState state;
    SSInit(state, key);
    QByteArray viaCalls = plain;
    SSEncrypt(state, viaCalls, skip);
    QByteArray direct = plain;
    cipher.encrypt(direct, skip - 1);
    Require(viaCalls == direct);
    SSDecrypt(state, viaCalls, skip);
    Require(viaCalls == plain);
    return 0;
}
