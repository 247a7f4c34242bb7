#include "directory/VieCipher.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>

namespace zonarium {

qint32 VieCipher::newClientKey()
{
    return static_cast<qint32>(QRandomGenerator::global()->generate() | 0x80000000u);
}

VieCipher::VieCipher(qint32 key) : m_key(key)
{
    // Park-Miller steps in Schrage's form, on a signed key with truncating division. Each
    // term fits 32 bits, but 64-bit arithmetic keeps that from being a thing to prove.
    qint64 seed = key;
    std::array<quint16, TableBytes / 2> halves{};
    for (quint16& half : halves) {
        const qint64 quotient = seed / 127773;
        const qint64 remainder = seed % 127773;
        seed = 16807 * remainder - 2836 * quotient + 123;
        if (seed <= 0) {
            seed += 0x7FFFFFFF;
        }
        half = static_cast<quint16>(seed & 0xFFFF);
    }
    for (qsizetype i = 0; i < TableWords; ++i) {
        m_words[i] = quint32{halves[2 * i]} | (quint32{halves[2 * i + 1]} << 16);
    }
}

QByteArray VieCipher::tableBytes() const
{
    QByteArray bytes(TableBytes, '\0');
    for (qsizetype i = 0; i < TableWords; ++i) {
        qToLittleEndian(m_words[i], bytes.data() + 4 * i);
    }
    return bytes;
}

qsizetype VieCipher::clearBytesOf(QByteArrayView packet)
{
    return !packet.isEmpty() && packet[0] == '\0' ? 2 : 1;
}

void VieCipher::encrypt(QByteArray& packet, qsizetype clearBytes) const
{
    transform(packet, clearBytes, Direction::Encrypt);
}

void VieCipher::decrypt(QByteArray& packet, qsizetype clearBytes) const
{
    transform(packet, clearBytes, Direction::Decrypt);
}

void VieCipher::transform(QByteArray& packet, qsizetype clearBytes, Direction direction) const
{
    if (!isActive()) {
        return;
    }
    const qsizetype start = qBound<qsizetype>(0, clearBytes, packet.size());
    const qsizetype length = packet.size() - start;
    if (length == 0) {
        return;
    }
    char* const body = packet.data() + start;
    auto state = static_cast<quint32>(m_key);
    for (qsizetype offset = 0, word = 0; offset < length; offset += 4, ++word) {
        // The last word is read zero-padded and written back cut to the packet.
        const qsizetype size = qMin<qsizetype>(4, length - offset);
        char buffer[4] = {};
        std::copy_n(body + offset, size, buffer);
        const quint32 in = qFromLittleEndian<quint32>(buffer);
        const quint32 out = in ^ m_words[word % TableWords] ^ state;
        state = direction == Direction::Encrypt ? out : in;
        qToLittleEndian(out, buffer);
        std::copy_n(buffer, size, body + offset);
    }
}

} // namespace zonarium
