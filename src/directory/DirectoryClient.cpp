// The UDP side of a download: one socket to one directory server, from connect to disconnect.
#include "directory/DirectoryClient.h"

#include "directory/ByteText.h"

#include <QHostInfo>
#include <QUdpSocket>

using namespace Qt::StringLiterals;

namespace zonarium {

DirectoryClient::DirectoryClient(DirectoryEvents& events, QObject* parent)
    : QObject(parent), m_events(events)
{
    m_resendTimer.setInterval(ResendInterval);
    // This timer repeats until stopped, while the limit timer fires once per start.
    connect(&m_resendTimer, &QTimer::timeout, this, &DirectoryClient::resendUnanswered);
    m_limitTimer.setSingleShot(true);
    connect(&m_limitTimer, &QTimer::timeout, this, &DirectoryClient::timeLimitReached);
}

DirectoryClient::~DirectoryClient()
{
    // An id of -1 means that no lookup is pending.
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
    }
}

void DirectoryClient::connectToServer(const QString& hostName, quint16 port)
{
    if (m_socket != nullptr) {
        m_socket->close();
        m_socket->deleteLater();
    }
    ++m_connection;
    m_hostName = hostName;
    // Until the new address is known, a null one makes sendPacket drop whatever it is given.
    m_serverAddress.clear();
    m_serverPort = port;
    m_awaitingKey = false;
    m_listRequestAnswered = false;
    resetList();
    m_resendTimer.stop();
    m_limitTimer.stop();
    // The limit starts before the name lookup, so time spent resolving counts against it.
    if (m_timeLimit.count() > 0) {
        m_limitTimer.start(m_timeLimit);
    }
    m_socket = new QUdpSocket(this);
    // Port 0 lets the system pick a free local port, which localPort then reports.
    m_socket->bind(QHostAddress::AnyIPv4, 0);
    connect(m_socket, &QUdpSocket::readyRead, this, &DirectoryClient::readDatagrams);

    // A numeric IPv4 address needs no lookup, so its hello is sent before this method returns.
    // Anything else goes through the resolver.
    const QHostAddress literal(hostName.trimmed());
    if (literal.protocol() == QAbstractSocket::IPv4Protocol) {
        hostResolved(literal);
        return;
    }
    // The window keeps repainting while the name is looked up; the hello goes out after.
    const quint64 connection = m_connection;
    m_lookupId = QHostInfo::lookupHost(hostName, this, [this, connection](const QHostInfo& info) {
        // A result for connection 3 that arrives when the counter is at 4 is ignored before it can
        // clear the id of a newer lookup.
        if (connection != m_connection) {
            return;
        }
        m_lookupId = -1;
        // The socket is bound to IPv4, so the first IPv4 address is taken and others are passed
        // over.
        for (const QHostAddress& address : info.addresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                hostResolved(address);
                return;
            }
        }
        // Nothing can be sent to a name without an address: the download ends here.
        abandonDownload(u"Error: can't resolve "_s + m_hostName);
    });
}

void DirectoryClient::hostResolved(const QHostAddress& address)
{
    m_serverAddress = address;
    // The key has to be stored first, because the hello built next carries m_cryptKey. Resends
    // read the same field.
    awaitEncryptionResponse(VieCipher::newClientKey());
    sendPacket(QByteArray("\x00\x01", 2) + longToBytes(m_cryptKey) + QByteArray("\x01\x00", 2));
    m_resendTimer.start();
    m_events.helloSent();
}

void DirectoryClient::awaitEncryptionResponse(qint32 clientKey)
{
    m_cryptKey = clientKey;
    m_awaitingKey = true;
}

void DirectoryClient::resendUnanswered()
{
    // The same key again: a late answer to the first hello is as good as one to this.
    if (m_awaitingKey) {
        sendPacket(QByteArray("\x00\x01", 2) + longToBytes(m_cryptKey) + QByteArray("\x01\x00", 2));
    } else if (!m_listRequestAnswered) {
        // The stored request is plain, and sendPacket encrypts a fresh copy each time.
        sendPacket(m_listRequest);
    } else {
        m_resendTimer.stop();
    }
}

void DirectoryClient::timeLimitReached()
{
    // Counting in double keeps fractions: a limit of 1500 ms reads as 1.5 s.
    const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(m_timeLimit);
    // missingText is evaluated before the connection closes, since closing clears m_awaitingKey,
    // which it relies on.
    abandonDownload(u"Download stopped after %1 s: %2"_s.arg(seconds.count()).arg(missingText()));
}

QString DirectoryClient::missingText() const
{
    // The checks follow the order of the conversation, so the text names the earliest stage that
    // was not completed.
    if (m_serverAddress.isNull()) {
        return u"the server's name was not resolved"_s;
    }
    if (m_awaitingKey) {
        return u"no answer to the encryption request"_s;
    }
    if (!m_listRequestAnswered) {
        return u"no answer to the list request"_s;
    }
    if (m_pieces.empty()) {
        return u"no piece of the list arrived"_s;
    }
    if (m_streamLength) {
        return u"list incomplete: %1 of %2 bytes"_s.arg(m_receivedBytes).arg(*m_streamLength);
    }
    // Without an announced length, a known last piece means there is a gap among the ids;
    // otherwise the end itself never came.
    return m_lastPiece ? u"list incomplete: %1 bytes, pieces missing"_s.arg(m_receivedBytes)
                       : u"list incomplete: %1 bytes, no last piece"_s.arg(m_receivedBytes);
}

void DirectoryClient::abandonDownload(const QString& why)
{
    // Closing comes first, so the listener finds the client disconnected and its timers stopped.
    disconnectFromServer();
    m_events.downloadAbandoned(why);
}

void DirectoryClient::disconnectFromServer()
{
    // The goodbye must go out while the socket is still open. With no socket or no resolved
    // address sendPacket drops it, so calling this when already disconnected does no harm.
    sendPacket(m_disconnect);
    m_resendTimer.stop();
    m_limitTimer.stop();
    m_awaitingKey = false;
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    // Moving the counter on makes any lookup result still on its way count as stale.
    ++m_connection;
    if (m_socket != nullptr) {
        // This may run inside the socket's own notification: let it go once that returns.
        m_socket->disconnect(this);
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

void DirectoryClient::sendPacket(QByteArray packet)
{
    if (m_socket == nullptr || m_serverAddress.isNull()) {
        return;
    }
    // The copy is encrypted, never the caller's packet: the canned ones are sent again.
    if (!packet.startsWith(QByteArrayView("\x00\x01", 2))) {
        encryptPacket(packet);
    }
    m_socket->writeDatagram(packet, m_serverAddress, m_serverPort);
    Q_EMIT packetSent(packet);
}

quint16 DirectoryClient::localPort() const
{
    return m_socket != nullptr ? m_socket->localPort() : 0;
}

void DirectoryClient::readDatagrams()
{
    // The socket is tested on every pass because handling a datagram can complete the list, which
    // disconnects and sets m_socket to null.
    while (m_socket != nullptr && m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        // pendingDatagramSize can return -1, which must not become a buffer size.
        QByteArray datagram(static_cast<qsizetype>(std::max<qint64>(size, 0)), Qt::Uninitialized);
        QHostAddress sender;
        quint16 senderPort = 0;
        const qint64 read =
            m_socket->readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
        if (read <= 0 || read > MaxDatagram) {
            continue;
        }
        // Only the server this download talks to is heard: any other host could otherwise
        // redirect the session or slip in a zone list of its own.
        if (!sender.isEqual(m_serverAddress, QHostAddress::ConvertV4MappedToIPv4) ||
            senderPort != m_serverPort) {
            continue;
        }
        datagram.truncate(static_cast<qsizetype>(read));
        receiveDatagram(std::move(datagram));
    }
}

void DirectoryClient::receiveDatagram(QByteArray packet)
{
    // The encryption response arrives plain, so its marker is looked for in the raw bytes before
    // any decryption.
    if (!packet.startsWith(QByteArrayView("\x00\x02", 2))) {
        decryptPacket(packet);
    }
    if (m_downloadStarted) {
        processPacket(packet);
    }
}

void DirectoryClient::startEncryption(qint32 serverKey)
{
    // This must run once per hello, because a second Xor with the same key undoes the first:
    // client key 6 and server key 3 give 5, and 5 Xor 3 is 6 again. Equal keys give 0, which turns
    // encryption off.
    m_cryptKey ^= serverKey;
    m_cipher = VieCipher(serverKey);
}

void DirectoryClient::encryptPacket(QByteArray& packet) const
{
    // The combined key serves only as an on/off switch here; the cipher was built from the server
    // key alone.
    if (m_cryptKey != 0 && !packet.isEmpty()) {
        m_cipher.encrypt(packet);
    }
}

void DirectoryClient::decryptPacket(QByteArray& packet) const
{
    if (m_cryptKey != 0 && !packet.isEmpty()) {
        m_cipher.decrypt(packet);
    }
}

} // namespace zonarium
