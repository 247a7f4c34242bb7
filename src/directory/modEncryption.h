#pragma once

#include "directory/VieCipher.h"

#include <QByteArray>
#include <QtGlobal>

namespace zonarium {

// The encryption library's four calls, as the protocol uses them, over our own VIE cipher.
// Each call exists twice: on an EncryptionState that the caller owns, and on one shared
// default state for code that keeps a single connection at a time.

// The working state of one connection: the table drawn from the server's key.
class EncryptionState final
{
public:
    void init(qint32 key) { m_cipher = VieCipher(key); }
    qint32 key() const { return m_cipher.key(); }
    const VieCipher& cipher() const { return m_cipher; }

private:
    VieCipher m_cipher;
};

// The state the one-argument calls below work on.
EncryptionState& DefaultEncryptionState();

// A fresh client key with its high bit set, as real clients draw them.
qint32 SSKey01();

void SSInit(EncryptionState& state, qint32 key);
void SSInit(qint32 key);

// skip is what callers pass: 3 for a core packet (first byte 0), 2 for a game packet. The
// first skip - 1 bytes stay in clear; the packet's length never changes.
void SSEncrypt(const EncryptionState& state, QByteArray& packet, int skip);
void SSEncrypt(QByteArray& packet, int skip);
void SSDecrypt(const EncryptionState& state, QByteArray& packet, int skip);
void SSDecrypt(QByteArray& packet, int skip);

} // namespace zonarium
