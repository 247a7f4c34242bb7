#pragma once

#include "directory/DownloadController.h"
#include "directory/VieCipher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <vector>

namespace zonarium::test {

// A directory server's end of the conversation, written by hand in each test: a real UDP
// socket on 127.0.0.1 that sends and receives with the session's cipher.
class LoopbackPeer final
{
public:
    LoopbackPeer() { m_socket.bind(QHostAddress::LocalHost, 0); }

    quint16 port() const { return m_socket.localPort(); }
    void useKey(qint32 key) { m_cipher = VieCipher(key); }

    // The next datagram from the client, decrypted unless it is the hello; empty after a
    // few seconds without one.
    QByteArray receive()
    {
        const QDeadlineTimer deadline(5000);
        while (!m_socket.hasPendingDatagrams() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_socket.waitForReadyRead(20);
        }
        if (!m_socket.hasPendingDatagrams()) {
            return {};
        }
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        m_client = datagram.senderAddress();
        m_clientPort = static_cast<quint16>(datagram.senderPort());
        QByteArray packet = datagram.data();
        if (!packet.startsWith(QByteArrayView("\x00\x01", 2))) {
            m_cipher.decrypt(packet);
        }
        return packet;
    }

    // Everything the client sends within a short while.
    std::vector<QByteArray> receiveAll(int quietMs = 150)
    {
        std::vector<QByteArray> packets;
        for (;;) {
            settle(quietMs);
            if (!m_socket.hasPendingDatagrams()) {
                return packets;
            }
            packets.push_back(receive());
        }
    }

    void send(QByteArray packet, bool encrypt = true)
    {
        if (encrypt) {
            m_cipher.encrypt(packet);
        }
        m_socket.writeDatagram(packet, m_client, m_clientPort);
    }

    static void settle(int ms = 100)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    QHostAddress client() const { return m_client; }
    quint16 clientPort() const { return m_clientPort; }

private:
    QUdpSocket m_socket;
    VieCipher m_cipher;
    QHostAddress m_client;
    quint16 m_clientPort = 0;
};

// A merge that leaves no zone out and freezes no count.
inline MergeLists noLists()
{
    return {};
}

// Records what the download controller says a window should show.
struct RecordingView final
{
    QStringList statuses;
    std::vector<DownloadColor> colors;
    QString caption = QStringLiteral("Stop download");
    bool busy = true;
    int remembered = 0;
    std::vector<QByteArray> lists;
    // The downloads the controller saw end by themselves.
    int ended = 0;

    void watch(DownloadController& controller)
    {
        QObject::connect(&controller, &DownloadController::statusLine, &controller,
                         [this](const QString& line) { statuses << line; });
        QObject::connect(&controller, &DownloadController::colorChanged, &controller,
                         [this](DownloadColor color) { colors.push_back(color); });
        QObject::connect(&controller, &DownloadController::captionChanged, &controller,
                         [this](const QString& text) { caption = text; });
        QObject::connect(&controller, &DownloadController::busyChanged, &controller,
                         [this](bool isBusy) { busy = isBusy; });
        QObject::connect(&controller, &DownloadController::serverAnswered, &controller,
                         [this] { ++remembered; });
        QObject::connect(&controller, &DownloadController::listArrived, &controller,
                         [this](const QByteArray& list) { lists.push_back(list); });
        QObject::connect(&controller, &DownloadController::downloadEnded, &controller,
                         [this] { ++ended; });
    }

    // Runs events until a download ended by itself, at most for the given time.
    void waitForEnd(int ms = 10000)
    {
        const QDeadlineTimer deadline(ms);
        while (ended == 0 && !deadline.hasExpired()) {
            LoopbackPeer::settle(20);
        }
    }
};

// A reliable packet: 00 03, the id, then the payload.
inline QByteArray Reliable(quint32 id, const QByteArray& payload)
{
    QByteArray packet("\x00\x03", 2);
    for (int i = 0; i < 4; ++i) {
        packet += static_cast<char>((id >> (8 * i)) & 0xFF);
    }
    return packet + payload;
}

// A piece of a list stream: the 6-byte header 00 0A + total length, then the data.
inline QByteArray Piece(quint32 id, quint32 total, const QByteArray& data)
{
    QByteArray header("\x00\x0A", 2);
    for (int i = 0; i < 4; ++i) {
        header += static_cast<char>((total >> (8 * i)) & 0xFF);
    }
    return Reliable(id, header + data);
}

} // namespace zonarium::test
