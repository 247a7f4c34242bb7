#pragma once

#include "directory/DownloadView.h"
#include "directory/modEncryption.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

#include <map>
#include <optional>

class QUdpSocket;

namespace zonarium {

// One download's conversation with a directory server: the UDP connection, the encryption
// handshake, the acknowledged pieces of the zone list and the server's other packets. One
// connection at a time; everything runs on the GUI thread.
class DirectoryClient final : public QObject
{
    Q_OBJECT

public:
    // The largest datagram taken in; a longer one is dropped unread.
    static constexpr qint64 MaxDatagram = 520;

    explicit DirectoryClient(DownloadView& view, QObject* parent = nullptr);
    ~DirectoryClient() override;

    void DefaultVariables();

    void ConnectDirectoryServer(const QString& hostName, qint16 port);
    void DisconnectDirectoryServer();
    void SendPacket(QByteArray packet);
    bool isConnected() const { return m_socket != nullptr; }

    // One received datagram, as read from the socket: decrypted unless it is the
    // encryption response, then handed on while a download runs.
    void receiveDatagram(QByteArray packet);
    void ProcessPacket(QByteArrayView packet);

    // 1 once a download has started; nothing sets it back.
    qint32 DownloadState = 0;
    // The client key until the server answers, then client key Xor server key; 0 means
    // nothing is encrypted or decrypted.
    qint32 CryptKey = 0;
    // A full piece came and the last is still to come; the list of this connection is done.
    bool ListContinues = false;
    bool ListComplete = false;

    const QByteArray& ListRequestPacket() const { return m_listRequest; }
    const QByteArray& SyncRequestPacket() const { return m_syncRequest; }
    const QByteArray& DisconnectPacket() const { return m_disconnect; }
    // Where datagrams go, once the host name is resolved.
    QHostAddress serverAddress() const { return m_serverAddress; }
    quint16 serverPort() const { return m_serverPort; }
    quint16 localPort() const;

Q_SIGNALS:
    // A datagram went out (after encryption); for tests and diagnostics.
    void packetSent(const QByteArray& datagram);

private:
    void OnEncryptionResponse(QByteArrayView packet);
    void OnReliablePacket(QByteArrayView packet);
    void OnSyncResponse();
    void OnServerDisconnect();
    void OnCluster(QByteArrayView packet, int depth);
    void processPacket(QByteArrayView packet, int depth);
    void EncryptionInit(qint32 serverKey);
    void EncryptPacket(QByteArray& packet) const;
    void DecryptPacket(QByteArray& packet) const;
    void hostResolved(const QHostAddress& address);
    void readDatagrams();
    bool listIsWhole() const;
    QByteArray joinedList() const;
    void finishList();

    DownloadView& m_view;
    QUdpSocket* m_socket = nullptr;
    QHostAddress m_serverAddress;
    quint16 m_serverPort = 0;
    QString m_hostName;
    // Tells a host lookup that finished after its connection ended from a current one.
    quint64 m_connection = 0;
    int m_lookupId = -1;
    EncryptionState m_encryption;

    QByteArray m_listRequest;
    QByteArray m_syncRequest;
    QByteArray m_disconnect;

    // The pieces of the list, each reliable id once, joined in id order when all are in.
    std::map<quint32, QByteArray> m_pieces;
    std::optional<quint32> m_lastPiece;
    std::optional<quint32> m_streamLength;
    // The list was handed on; nothing more of this connection is collected.
    bool m_listDone = false;
};

} // namespace zonarium
