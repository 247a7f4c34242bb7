// What the client does with each packet a directory server sends.
#include "directory/DirectoryClient.h"

#include "directory/ByteText.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

quint8 byteAt(QByteArrayView packet, qsizetype index)
{
    return static_cast<quint8>(packet[index]);
}

} // namespace

void DirectoryClient::processPacket(QByteArrayView packet)
{
    handlePacket(packet, 0);
}

void DirectoryClient::handlePacket(QByteArrayView packet, int depth)
{
    if (packet.isEmpty() || (packet.size() == 1 && byteAt(packet, 0) == 0)) {
        return;
    }
    if (byteAt(packet, 0) != 0) {
        m_events.report(u"Error: unknown O1 packet #"_s + QString::number(byteAt(packet, 0)));
        return;
    }
    switch (byteAt(packet, 1)) {
    case 0x04:
        // Our only reliable packet is the list request, id 0: its acknowledgement ends the
        // resending.
        if (packet.size() >= 6 && bytesToLong(packet.sliced(2, 4)) == 0) {
            m_listRequestAnswered = true;
        }
        return;
    case 0x01:
    case 0x05:
        return;
    case 0x02:
        handleEncryptionResponse(packet);
        return;
    case 0x03:
        handleReliablePacket(packet);
        return;
    case 0x06:
        handleSyncResponse();
        return;
    case 0x07:
        handleServerDisconnect();
        return;
    case 0x0E:
        handleCluster(packet, depth);
        return;
    default:
        m_events.report(u"Error: unknown O2 packet #"_s + QString::number(byteAt(packet, 1)));
        return;
    }
}

void DirectoryClient::handleEncryptionResponse(QByteArrayView packet)
{
    // Taken once per connection, while it is awaited: a second one would re-key the session
    // halfway and turn the rest of the list into noise.
    if (!m_awaitingKey) {
        return;
    }
    m_awaitingKey = false;
    m_listComplete = false;
    startEncryption(bytesToLong(packet.sliced(std::min<qsizetype>(2, packet.size()))));
    sendPacket(m_listRequest);
    sendPacket(m_syncRequest);
    m_events.keyAccepted();
    resetList();
}

void DirectoryClient::resetList()
{
    m_pieces.clear();
    m_runByFirst.clear();
    m_firstByLast.clear();
    m_firstPiece.reset();
    m_lastPiece.reset();
    m_streamLength.reset();
    m_receivedBytes = 0;
    m_listDone = false;
}

void DirectoryClient::handleReliablePacket(QByteArrayView packet)
{
    // Every reliable packet is acknowledged with its own id bytes, even when ignored.
    const QByteArrayView idBytes =
        packet.sliced(2).first(std::min<qsizetype>(4, packet.size() - 2));
    sendPacket(QByteArray("\x00\x04", 2) + idBytes.toByteArray());
    if (m_listComplete || m_listDone || m_awaitingKey) {
        return;
    }
    m_listRequestAnswered = true;
    if (packet.size() >= 12 && byteAt(packet, 6) == 0x00 && byteAt(packet, 7) == 0x0A &&
        !m_streamLength) {
        m_streamLength = static_cast<quint32>(bytesToLong(packet.sliced(8, 4)));
    }
    const auto id = static_cast<quint32>(bytesToLong(idBytes));
    if (!takePiece(id, packet.size() > 12 ? packet.sliced(12).toByteArray() : QByteArray())) {
        return;
    }
    // Without a stream length, the written rule: a piece of another size than a full one
    // is the last.
    if (packet.size() == 486 || packet.size() == 492) {
        m_listContinues = true;
    } else if (!m_lastPiece) {
        m_lastPiece = id;
    }
    if (listIsWhole()) {
        finishList();
    }
}

bool DirectoryClient::takePiece(quint32 id, QByteArray data)
{
    // A piece the server repeats (our acknowledgement was lost) or the network reordered
    // is taken once and put in its place by id.
    if (m_pieces.count(id) != 0 || m_pieces.size() >= MaxPieces) {
        return false;
    }
    // Pieces carry at most 480 bytes, so an announced length bounds how far ids may reach.
    if (m_streamLength && m_firstPiece && id > *m_firstPiece) {
        const quint64 pieces =
            std::max<quint64>(1, (quint64{*m_streamLength} + PieceDataBytes - 1) / PieceDataBytes);
        if (quint64{id} - *m_firstPiece >= pieces) {
            return false;
        }
    }
    const auto bytes = static_cast<quint64>(data.size());
    m_pieces.emplace(id, std::move(data));
    m_receivedBytes += bytes;
    if (!m_firstPiece || id < *m_firstPiece) {
        m_firstPiece = id;
    }

    // Join the run that ends just before this id and the one that starts just after it.
    quint32 first = id;
    Run run{id, bytes};
    if (id > 0) {
        if (const auto before = m_firstByLast.find(id - 1); before != m_firstByLast.end()) {
            first = before->second;
            m_firstByLast.erase(before);
            run.bytes += m_runByFirst[first].bytes;
        }
    }
    if (id < std::numeric_limits<quint32>::max()) {
        if (const auto after = m_runByFirst.find(id + 1); after != m_runByFirst.end()) {
            run.last = after->second.last;
            run.bytes += after->second.bytes;
            m_firstByLast.erase(after->second.last);
            m_runByFirst.erase(after);
        }
    }
    m_runByFirst[first] = run;
    m_firstByLast[run.last] = first;
    return true;
}

bool DirectoryClient::listIsWhole() const
{
    if (!m_firstPiece) {
        return false;
    }
    // The run of ids that starts at the first piece: with a stream length it must hold
    // exactly that many bytes; without one it must reach the last piece.
    const auto found = m_runByFirst.find(*m_firstPiece);
    if (found == m_runByFirst.end()) {
        return false;
    }
    if (m_streamLength) {
        return found->second.bytes == *m_streamLength;
    }
    return m_lastPiece && *m_lastPiece >= *m_firstPiece && found->second.last >= *m_lastPiece;
}

QByteArray DirectoryClient::joinedList() const
{
    const quint32 last = m_streamLength ? m_runByFirst.at(*m_firstPiece).last : *m_lastPiece;
    QByteArray list;
    list.reserve(static_cast<qsizetype>(m_streamLength.value_or(0)));
    for (quint64 id = *m_firstPiece; id <= last; ++id) {
        list += m_pieces.at(static_cast<quint32>(id));
    }
    return list;
}

void DirectoryClient::finishList()
{
    if (m_listContinues) {
        m_listContinues = false;
        m_listComplete = true;
    }
    m_listDone = true;
    const QByteArray list = joinedList();
    disconnectFromServer();
    m_events.listReceived(list);
}

void DirectoryClient::handleSyncResponse()
{
    m_events.report(u"Sync packet accepted"_s);
}

void DirectoryClient::handleServerDisconnect()
{
    // The connection stays open for the player to stop, but nothing more is asked of it.
    m_resendTimer.stop();
    m_limitTimer.stop();
    m_events.serverDisconnected();
}

void DirectoryClient::handleCluster(QByteArrayView packet, int depth)
{
    // Entries are packets as they are: the whole cluster was decrypted when it arrived.
    QByteArrayView rest = packet.sliced(2);
    while (!rest.isEmpty()) {
        const qsizetype length = std::min<qsizetype>(byteAt(rest, 0), rest.size() - 1);
        handlePacket(rest.sliced(1, length), depth + 1);
        rest = rest.sliced(1 + length);
    }
}

} // namespace zonarium
