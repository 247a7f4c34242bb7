#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>

namespace zonarium {

// The SubSpace "VIE" cipher that directory servers speak: a 520-byte table drawn from the
// server's key, and a chained XOR of each packet's 32-bit words with that table.
//
// Key 0 is the "no encryption" key: such a cipher leaves every packet as it is. A packet
// longer than the table (130 words, enough for the 520-byte datagrams the game uses) wraps
// around to the table's first word, so no packet length ever reads past it.
class VieCipher final
{
public:
    static constexpr qsizetype TableBytes = 520;
    static constexpr qsizetype TableWords = TableBytes / 4;

    explicit VieCipher(qint32 key = 0);

    // A fresh client key for the hello, with its high bit set as real clients draw them.
    static qint32 newClientKey();

    qint32 key() const { return m_key; }
    bool isActive() const { return m_key != 0; }

    // The table as bytes, in the order it was drawn (each 16-bit value little-endian).
    QByteArray tableBytes() const;

    // Core packets (first byte 0) keep their first two bytes in clear, game packets one.
    static qsizetype clearBytesOf(QByteArrayView packet);

    void encrypt(QByteArray& packet) const { encrypt(packet, clearBytesOf(packet)); }
    void decrypt(QByteArray& packet) const { decrypt(packet, clearBytesOf(packet)); }

    // The same, leaving clearBytes bytes at the front untouched (clamped to the packet).
    void encrypt(QByteArray& packet, qsizetype clearBytes) const;
    void decrypt(QByteArray& packet, qsizetype clearBytes) const;

private:
    enum class Direction
    {
        Encrypt,
        Decrypt
    };
    void transform(QByteArray& packet, qsizetype clearBytes, Direction direction) const;

    qint32 m_key = 0;
    std::array<quint32, TableWords> m_words{};
};

} // namespace zonarium
