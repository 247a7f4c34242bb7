/*
 * Downloads one list by blocking in a local event loop while socket signals do the work.
 * download() sends the hello; read() then takes in each datagram, decrypts it and hands it to
 * process(), which answers the handshake with the list request and collects pieces. The loop ends
 * when the announced number of bytes has arrived, when the server says goodbye or when the time is
 * up. Counters record how the server behaved along the way, for tests to inspect afterwards.
 */
#pragma once

// A directory client reduced to what a test needs, over a real UDP socket on 127.0.0.1:
// handshake, list request, an acknowledgement for every reliable packet, and the pieces
// joined by id, each once.
#include "directory/ByteText.h"
#include "directory/VieCipher.h"

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QMap>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <optional>

namespace zonarium::dirserver {

using namespace Qt::StringLiterals;

// Pieces, totals and counters are not reset between calls, so use a new object for each download.
class TinyClient final
{
public:
    explicit TinyClient(quint16 serverPort, qint32 clientKey = static_cast<qint32>(0x92345678))
        : m_serverPort(serverPort), m_clientKey(clientKey)
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] { read(); });
    }

    // The joined list, or nothing when it did not arrive within timeoutMs.
    std::optional<QByteArray> download(quint32 minimumPlayers, int timeoutMs)
    {
        m_minimumPlayers = static_cast<qint32>(minimumPlayers);
        sendPacket("\x00\x01"_ba + longToBytes(m_clientKey) + "\x01\x00"_ba);
        QEventLoop loop;
        // read() ends the wait through this pointer. It is cleared after exec() because the loop
        // is local to this call.
        m_loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
        // Decided by the bytes received, not by what ended the loop, so a goodbye that follows the
        // last piece does not lose the list.
        if (!complete()) {
            return std::nullopt;
        }
        sendPacket("\x00\x07"_ba);
        QByteArray list;
        // QMap iterates in ascending id order, so the order of arrival does not matter.
        for (const QByteArray& piece : std::as_const(m_pieces)) {
            list.append(piece);
        }
        return list;
    }

    qint32 serverKey() const { return m_serverKey; }
    bool disconnectedByServer() const { return m_disconnected; }
    int oversizedDropped() const { return m_oversized; }
    int clusters() const { return m_clusters; }
    int repeatedPieces() const { return m_repeated; }
    int piecesOutOfOrder() const { return m_outOfOrder; }

private:
    void sendPacket(QByteArray packet)
    {
        // The hello goes out plain because no key has been agreed yet.
        if (!packet.startsWith("\x00\x01"_ba)) {
            m_cipher.encrypt(packet);
        }
        m_socket.writeDatagram(packet, QHostAddress::LocalHost, m_serverPort);
    }

    void read()
    {
        // Reads until nothing is pending, as Qt does not signal readyRead again for datagrams left
        // unread.
        while (m_socket.hasPendingDatagrams()) {
            QByteArray packet = m_socket.receiveDatagram().data();
            // Dropped before process(), so it is not acknowledged either and the server has to
            // send it again.
            if (packet.size() > 520) {
                ++m_oversized; // the client's receive buffer would refuse it
                continue;
            }
            // The handshake answer brings the key and so arrives plain.
            if (!packet.startsWith("\x00\x02"_ba)) {
                m_cipher.decrypt(packet);
            }
            process(packet, 0);
        }
        if ((complete() || m_disconnected) && m_loop != nullptr) {
            m_loop->quit();
        }
    }

    void process(QByteArrayView packet, int depth)
    {
        if (packet.size() < 2 || packet[0] != '\0') {
            return;
        }
        if (packet[1] == '\x02' && packet.size() >= 6) {
            m_serverKey = bytesToLong(packet.sliced(2, 4));
            // The cipher must be set before the requests below, since sendPacket() encrypts with
            // it. A server that returns the client's own key makes the XOR 0 and selects key 0.
            m_cipher = VieCipher((m_serverKey ^ m_clientKey) == 0 ? 0 : m_serverKey);
            sendPacket("\x00\x03\x00\x00\x00\x00\x01"_ba + longToBytes(m_minimumPlayers));
            sendPacket(QByteArray::fromHex("0005 8bf30000 03000000 01000000"));
        } else if (packet[1] == '\x03' && packet.size() >= 6) {
            // Acknowledged before any check, so repeated and empty pieces are confirmed too; the
            // earlier acknowledgement of a repeat may have been lost.
            sendPacket("\x00\x04"_ba + packet.sliced(2, 4).toByteArray());
            const auto id = static_cast<quint32>(bytesToLong(packet.sliced(2, 4)));
            if (packet.size() < 12) {
                return;
            }
            m_total = bytesToLong(packet.sliced(8, 4));
            if (packet.size() == 12) {
                return; // nothing to join: the probe that proves our address, or an empty list
            }
            if (m_pieces.contains(id)) {
                ++m_repeated;
                return;
            }
            // Out of order means an id below the highest one held so far.
            if (!m_pieces.isEmpty() && id < m_pieces.lastKey()) {
                ++m_outOfOrder;
            }
            m_pieces.insert(id, packet.sliced(12).toByteArray());
            m_received += packet.size() - 12;
        } else if (packet[1] == '\x07') {
            m_disconnected = true;
        } else if (packet[1] == '\x0E' && depth < 4) {
            // A cluster is a series of length bytes, each followed by its packet. The depth limit
            // opens clusters at levels 0 to 3 and ignores deeper ones, which bounds the recursion.
            ++m_clusters;
            for (qsizetype at = 2; at < packet.size();) {
                // A length that points past the end is cut to the bytes that remain.
                const qsizetype length =
                    qMin<qsizetype>(static_cast<quint8>(packet[at]), packet.size() - at - 1);
                process(packet.sliced(at + 1, length), depth + 1);
                at += 1 + length;
            }
        }
    }

    // The total starts at -1, so nothing counts as complete before a piece has announced it; an
    // empty list is complete at 0 of 0.
    bool complete() const { return m_total >= 0 && m_received == m_total; }

    QUdpSocket m_socket;
    quint16 m_serverPort;
    qint32 m_clientKey;
    qint32 m_minimumPlayers = 0;
    qint32 m_serverKey = 0;
    VieCipher m_cipher;
    QMap<quint32, QByteArray> m_pieces;
    qint64 m_total = -1;
    qint64 m_received = 0;
    bool m_disconnected = false;
    int m_oversized = 0;
    int m_clusters = 0;
    int m_repeated = 0;
    int m_outOfOrder = 0;
    QEventLoop* m_loop = nullptr;
};

} // namespace zonarium::dirserver
