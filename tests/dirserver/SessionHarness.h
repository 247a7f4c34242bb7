#pragma once

// Drives a DirectorySession the way a client would, without sockets: encrypts what the
// client says, decrypts what the session answers and opens its clusters.
#include "directory/ByteText.h"
#include "directory/VieCipher.h"
#include "dirserver/DirectorySession.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <algorithm>
#include <iterator>

namespace zonarium::dirserver {

inline constexpr qint32 TestClientKey = static_cast<qint32>(0x92345678);

// Bytes 0, 1, 2, ... so that any misplaced byte shows.
inline QByteArray countingBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

// Default options with a change, for tables of cases.
inline SessionOptions with(void (*change)(SessionOptions&))
{
    SessionOptions options;
    change(options);
    return options;
}

// Every misbehaviour at once, on top of options.
inline SessionOptions withEveryMisbehaviour(SessionOptions options = {})
{
    options.repeat = 0.3;
    options.reorder = true;
    options.cluster = true;
    options.junk = true;
    options.oversized = true;
    options.drop = 0.2;
    return options;
}

struct MisbehaviourRow
{
    const char* what;
    SessionOptions options;
};

// Each misbehaviour alone, then all of them together.
inline QList<MisbehaviourRow> misbehaviourRows()
{
    return {
        {"repeat always", with([](SessionOptions& o) { o.repeat = 1.0; })},
        {"reorder", with([](SessionOptions& o) { o.reorder = true; })},
        {"cluster", with([](SessionOptions& o) { o.cluster = true; })},
        {"junk", with([](SessionOptions& o) { o.junk = true; })},
        {"oversized", with([](SessionOptions& o) { o.oversized = true; })},
        {"drop half", with([](SessionOptions& o) { o.drop = 0.5; })},
        {"all at once", withEveryMisbehaviour()},
    };
}

inline QByteArray listRequest(quint32 minimumPlayers = 0)
{
    return QByteArray::fromHex("00030000000001") + longToBytes(static_cast<qint32>(minimumPlayers));
}

inline QByteArray acknowledgement(quint32 id)
{
    return QByteArray::fromHex("0004") + longToBytes(static_cast<qint32>(id));
}

inline quint32 pieceId(const QByteArray& packet)
{
    return static_cast<quint32>(bytesToLong(packet.sliced(2, 4)));
}

// A piece of the list, or the probe.
inline bool isPiece(const QByteArray& packet)
{
    return packet.size() >= 12 && packet.startsWith(QByteArray::fromHex("0003")) &&
           packet.sliced(6, 2) == QByteArray::fromHex("000a");
}

// The empty piece whose acknowledgement proves the client's address.
inline bool isProbe(const QByteArray& packet)
{
    return isPiece(packet) && packet.size() == DirectorySession::PieceHeaderBytes &&
           pieceId(packet) >= DirectorySession::FirstProbeId;
}

// The packets inside plain datagrams, clusters opened (nested ones too).
inline QList<QByteArray> unpackClusters(const QList<QByteArray>& datagrams)
{
    QList<QByteArray> packets;
    for (const QByteArray& datagram : datagrams) {
        if (!datagram.startsWith(QByteArray::fromHex("000e"))) {
            packets.append(datagram);
            continue;
        }
        QList<QByteArray> items;
        for (qsizetype at = 2; at < datagram.size();) {
            const qsizetype length =
                qMin<qsizetype>(static_cast<quint8>(datagram[at]), datagram.size() - at - 1);
            items.append(datagram.sliced(at + 1, length));
            at += 1 + length;
        }
        packets.append(unpackClusters(items));
    }
    return packets;
}

class SessionHarness final
{
public:
    explicit SessionHarness(const SessionOptions& options, QByteArray list = countingBytes(1874),
                            quint32 seed = 7)
        : m_list(std::move(list)), m_session(
                                       options,
                                       [this](quint32 minimumPlayers) -> QByteArray {
                                           m_askedMinimum = minimumPlayers;
                                           return m_list;
                                       },
                                       seed, m_now)
    {
    }

    // The handshake with the client's key; gives the server's key from its answer.
    qint32 handshake(qint32 clientKey = TestClientKey)
    {
        const QByteArray hello =
            QByteArray::fromHex("0001") + longToBytes(clientKey) + QByteArray::fromHex("0100");
        m_clientBytes += hello.size();
        const QList<QByteArray> answer = m_session.receive(hello, m_now);
        m_raw = answer;
        countServerBytes(answer);
        const qint32 serverKey = bytesToLong(answer.value(0).mid(2, 4));
        m_cipher = VieCipher((serverKey ^ clientKey) == 0 ? 0 : serverKey);
        return serverKey;
    }

    // One plain client packet in; the session's answer decrypted, clusters left closed.
    QList<QByteArray> sendDatagrams(QByteArray packet)
    {
        m_cipher.encrypt(packet);
        m_clientBytes += packet.size();
        return decrypt(m_session.receive(packet, m_now));
    }
    QList<QByteArray> send(const QByteArray& packet)
    {
        return unpackClusters(sendDatagrams(packet));
    }

    // Acknowledges the last probe the session sent, as the client at the address would.
    QList<QByteArray> prove() { return send(acknowledgement(m_probeId)); }
    // The list request and the proof: the client's view up to the first pieces.
    QList<QByteArray> requestList(quint32 minimumPlayers = 0)
    {
        QList<QByteArray> answer = send(listRequest(minimumPlayers));
        return answer + prove();
    }

    QList<QByteArray> pollAfter(qint64 milliseconds)
    {
        m_now += milliseconds;
        return unpackClusters(decrypt(m_session.poll(m_now)));
    }

    QList<QByteArray> decrypt(const QList<QByteArray>& datagrams)
    {
        m_raw = datagrams;
        m_allRaw.append(datagrams);
        countServerBytes(datagrams);
        QList<QByteArray> plain;
        for (QByteArray datagram : datagrams) {
            m_cipher.decrypt(datagram);
            plain.append(datagram);
        }
        for (const QByteArray& packet : unpackClusters(plain)) {
            if (isProbe(packet)) {
                m_probeId = pieceId(packet);
            }
        }
        return plain;
    }

    DirectorySession& session() { return m_session; }
    // The datagrams of the last answer, and of every answer so far, as they went out.
    const QList<QByteArray>& raw() const { return m_raw; }
    const QList<QByteArray>& allRaw() const { return m_allRaw; }
    const QByteArray& list() const { return m_list; }
    quint32 askedMinimum() const { return m_askedMinimum; }
    // Bytes of every datagram each side sent, counted here rather than by the session.
    qint64 clientBytes() const { return m_clientBytes; }
    qint64 serverBytes() const { return m_serverBytes; }
    qint64 now() const { return m_now; }

private:
    void countServerBytes(const QList<QByteArray>& datagrams)
    {
        for (const QByteArray& datagram : datagrams) {
            m_serverBytes += datagram.size();
        }
    }

    qint64 m_now = 1000;
    QByteArray m_list;
    quint32 m_askedMinimum = 0xFFFFFFFF;
    DirectorySession m_session;
    VieCipher m_cipher;
    QList<QByteArray> m_raw;
    QList<QByteArray> m_allRaw;
    quint32 m_probeId = 0;
    qint64 m_clientBytes = 0;
    qint64 m_serverBytes = 0;
};

// The pieces of the list, the probe left out.
inline QList<QByteArray> piecesIn(const QList<QByteArray>& packets)
{
    QList<QByteArray> pieces;
    std::copy_if(packets.begin(), packets.end(), std::back_inserter(pieces),
                 [](const QByteArray& packet) { return isPiece(packet) && !isProbe(packet); });
    return pieces;
}

inline QList<quint32> idsOf(const QList<QByteArray>& packets)
{
    QList<quint32> ids;
    for (const QByteArray& piece : piecesIn(packets)) {
        ids.append(pieceId(piece));
    }
    return ids;
}

// Plays a patient client to the end: acknowledges every piece it gets, the probe too, and
// waits out the resend timer when nothing comes. Gives the pieces joined by id.
inline QByteArray downloadAll(SessionHarness& harness)
{
    harness.handshake();
    QMap<quint32, QByteArray> pieces;
    QList<QByteArray> incoming = harness.send(listRequest());
    for (int round = 0;
         round < 500 && harness.session().state() == DirectorySession::State::Sending; ++round) {
        QList<QByteArray> next;
        for (const QByteArray& piece : incoming) {
            if (!isPiece(piece) || piece.size() > DirectorySession::MaxDatagram) {
                continue; // a client's receive buffer refuses an oversized one
            }
            pieces.insert(pieceId(piece), piece.sliced(12));
            next.append(harness.send(acknowledgement(pieceId(piece))));
        }
        incoming = next.isEmpty() ? harness.pollAfter(300) : next;
    }
    QByteArray list;
    for (const QByteArray& data : std::as_const(pieces)) {
        list.append(data);
    }
    return list;
}

} // namespace zonarium::dirserver
