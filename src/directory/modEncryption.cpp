#include "directory/modEncryption.h"

#include <QRandomGenerator>

namespace zonarium {

EncryptionState& DefaultEncryptionState()
{
    static EncryptionState state;
    return state;
}

qint32 SSKey01()
{
    return static_cast<qint32>(QRandomGenerator::global()->generate() | 0x80000000u);
}

void SSInit(EncryptionState& state, qint32 key)
{
    state.init(key);
}

void SSInit(qint32 key)
{
    SSInit(DefaultEncryptionState(), key);
}

void SSEncrypt(const EncryptionState& state, QByteArray& packet, int skip)
{
    state.cipher().encrypt(packet, skip - 1);
}

void SSEncrypt(QByteArray& packet, int skip)
{
    SSEncrypt(DefaultEncryptionState(), packet, skip);
}

void SSDecrypt(const EncryptionState& state, QByteArray& packet, int skip)
{
    state.cipher().decrypt(packet, skip - 1);
}

void SSDecrypt(QByteArray& packet, int skip)
{
    SSDecrypt(DefaultEncryptionState(), packet, skip);
}

} // namespace zonarium
