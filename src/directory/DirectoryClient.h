#pragma once

#include "directory/VieCipher.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>
#include <unordered_map>

class QUdpSocket;

namespace zonarium {

// What happens to a download, as the client tells whoever runs it; what the player sees
// of each step is decided there.
class DirectoryEvents
{
public:
    virtual ~DirectoryEvents() = default;
    // The server's address is known and the hello is out.
    virtual void helloSent() = 0;
    // The server answered the hello; the list and sync requests are out.
    virtual void keyAccepted() = 0;
    // The whole list arrived; the connection is already closed.
    virtual void listReceived(const QByteArray& list) = 0;
    // The server said goodbye; the connection stays open until it is stopped.
    virtual void serverDisconnected() = 0;
    // The download could not go on (no address, out of time) and is closed; why says so.
    virtual void downloadAbandoned(const QString& why) = 0;
    // A line for the status log that changes nothing else.
    virtual void report(const QString& line) = 0;
};

// One download's conversation with a directory server: the UDP connection, the encryption
// handshake, the acknowledged pieces of the zone list and the server's other packets. One
// connection at a time; everything runs on the GUI thread.
class DirectoryClient final : public QObject
{
    Q_OBJECT

public:
    // The largest datagram taken in; a longer one is dropped unread.
    static constexpr qint64 MaxDatagram = 520;
    // The most pieces one list may have (31 MB of data): a server cannot make us hold more.
    static constexpr std::size_t MaxPieces = 65536;
    static constexpr qsizetype PieceDataBytes = 480;
    // An unanswered hello or list request goes out again this often.
    static constexpr std::chrono::milliseconds ResendInterval{500};

    explicit DirectoryClient(DirectoryEvents& events, QObject* parent = nullptr);
    ~DirectoryClient() override;

    // How long a download may run before it is ended, saying what was missing; zero or
    // less leaves it unlimited. Applies from the next connection on.
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    void connectToServer(const QString& hostName, quint16 port);
    // The hello with this client key is out: the next 00 02 is its answer. Connecting calls
    // it; the fuzzer, which has no socket, calls it directly.
    void awaitEncryptionResponse(qint32 clientKey);
    void disconnectFromServer();
    void sendPacket(QByteArray packet);
    bool isConnected() const { return m_socket != nullptr; }

    // One received datagram, as read from the socket: decrypted unless it is the
    // encryption response, then handed on while a download runs.
    void receiveDatagram(QByteArray packet);
    void processPacket(QByteArrayView packet);

    // Packets are handed on once a download has started; nothing stops it again.
    void startDownload() { m_downloadStarted = true; }
    // The client key until the server answers, then client key Xor server key; 0 means
    // nothing is encrypted or decrypted.
    qint32 cryptKey() const { return m_cryptKey; }
    // A full piece came and the last is still to come.
    bool listContinues() const { return m_listContinues; }
    // The list of this connection is done.
    bool listComplete() const { return m_listComplete; }

    const QByteArray& listRequestPacket() const { return m_listRequest; }
    const QByteArray& syncRequestPacket() const { return m_syncRequest; }
    const QByteArray& disconnectPacket() const { return m_disconnect; }
    // Where datagrams go, once the host name is resolved.
    QHostAddress serverAddress() const { return m_serverAddress; }
    quint16 serverPort() const { return m_serverPort; }
    quint16 localPort() const;

Q_SIGNALS:
    // A datagram went out (after encryption); for tests and diagnostics.
    void packetSent(const QByteArray& datagram);

private:
    void handleEncryptionResponse(QByteArrayView packet);
    void handleReliablePacket(QByteArrayView packet);
    void handleSyncResponse();
    void handleServerDisconnect();
    void handleCluster(QByteArrayView packet, int depth);
    void handlePacket(QByteArrayView packet, int depth);
    void startEncryption(qint32 serverKey);
    void encryptPacket(QByteArray& packet) const;
    void decryptPacket(QByteArray& packet) const;
    void hostResolved(const QHostAddress& address);
    void readDatagrams();
    void resendUnanswered();
    void timeLimitReached();
    // Closes the connection and says why the download ended.
    void abandonDownload(const QString& why);
    // What a download that ran out of time still lacked.
    QString missingText() const;
    void resetList();
    bool takePiece(quint32 id, QByteArray data);
    bool listIsWhole() const;
    QByteArray joinedList() const;
    void finishList();

    DirectoryEvents& m_events;
    QUdpSocket* m_socket = nullptr;
    QHostAddress m_serverAddress;
    quint16 m_serverPort = 0;
    QString m_hostName;
    // Tells a host lookup that finished after its connection ended from a current one.
    quint64 m_connection = 0;
    int m_lookupId = -1;
    VieCipher m_cipher;
    bool m_downloadStarted = false;
    qint32 m_cryptKey = 0;
    bool m_listContinues = false;
    bool m_listComplete = false;

    // The packets a download sends, made once.
    QByteArray m_listRequest{"\x00\x03\x00\x00\x00\x00\x01\x00\x00\x00\x00", 11};
    QByteArray m_syncRequest{"\x00\x05\x8B\xF3\x00\x00\x03\x00\x00\x00\x01\x00\x00\x00", 14};
    QByteArray m_disconnect{"\x00\x07", 2};

    QTimer m_resendTimer;
    QTimer m_limitTimer;
    std::chrono::milliseconds m_timeLimit{0};
    // The hello is out and its answer is still to come; only then is a 00 02 taken.
    bool m_awaitingKey = false;
    // The server acknowledged the list request or sent a piece of the list.
    bool m_listRequestAnswered = false;

    // The pieces of the list, each reliable id once. Runs of consecutive ids are tracked as
    // pieces arrive (start to last id and byte count, both ways), so whether the list is
    // whole is known at once, whatever order the pieces come in.
    struct Run
    {
        quint32 last = 0;
        quint64 bytes = 0;
    };
    std::unordered_map<quint32, QByteArray> m_pieces;
    std::unordered_map<quint32, Run> m_runByFirst;
    std::unordered_map<quint32, quint32> m_firstByLast;
    std::optional<quint32> m_firstPiece;
    std::optional<quint32> m_lastPiece;
    std::optional<quint32> m_streamLength;
    quint64 m_receivedBytes = 0;
    // The list was handed on; nothing more of this connection is collected.
    bool m_listDone = false;
};

} // namespace zonarium
