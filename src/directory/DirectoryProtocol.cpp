// What the client does with each packet a directory server sends.
#include "directory/DirectoryClient.h"

#include "directory/ByteText.h"

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

quint8 byteAt(QByteArrayView packet, qsizetype index)
{
    return static_cast<quint8>(packet[index]);
}

} // namespace

void DirectoryClient::ProcessPacket(QByteArrayView packet)
{
    processPacket(packet, 0);
}

void DirectoryClient::processPacket(QByteArrayView packet, int depth)
{
    if (packet.isEmpty() || (packet.size() == 1 && byteAt(packet, 0) == 0)) {
        return;
    }
    if (byteAt(packet, 0) != 0) {
        m_view.AddStatus(u"Error: unknown O1 packet #"_s + QString::number(byteAt(packet, 0)));
        return;
    }
    switch (byteAt(packet, 1)) {
    case 0x01:
    case 0x04:
    case 0x05:
        return;
    case 0x02:
        OnEncryptionResponse(packet);
        return;
    case 0x03:
        OnReliablePacket(packet);
        return;
    case 0x06:
        OnSyncResponse();
        return;
    case 0x07:
        OnServerDisconnect();
        return;
    case 0x0E:
        OnCluster(packet, depth);
        return;
    default:
        m_view.AddStatus(u"Error: unknown O2 packet #"_s + QString::number(byteAt(packet, 1)));
        return;
    }
}

void DirectoryClient::OnEncryptionResponse(QByteArrayView packet)
{
    ListComplete = false;
    EncryptionInit(BytesToLong(packet.sliced(std::min<qsizetype>(2, packet.size()))));
    SendPacket(m_listRequest);
    SendPacket(m_syncRequest);
    m_view.AddStatus(u"Sent login packet"_s);
    m_view.rememberDirectoryServer();
    m_view.setDownloadColor(DownloadColor::Green);
    m_view.AddStatus(u"Downloading server list"_s);
    m_pieces.clear();
    m_lastPiece.reset();
    m_streamLength.reset();
    m_listDone = false;
}

void DirectoryClient::OnReliablePacket(QByteArrayView packet)
{
    // Every reliable packet is acknowledged with its own id bytes, even when ignored.
    const QByteArrayView idBytes =
        packet.sliced(2).first(std::min<qsizetype>(4, packet.size() - 2));
    SendPacket(QByteArray("\x00\x04", 2) + idBytes.toByteArray());
    if (ListComplete || m_listDone) {
        return;
    }
    // A piece the server repeats (our acknowledgement was lost) or the network reordered
    // is taken once and put in its place by id.
    const auto id = static_cast<quint32>(BytesToLong(idBytes));
    if (m_pieces.count(id) != 0) {
        return;
    }
    m_pieces.emplace(id, packet.size() > 12 ? packet.sliced(12).toByteArray() : QByteArray());
    if (packet.size() >= 12 && byteAt(packet, 6) == 0x00 && byteAt(packet, 7) == 0x0A) {
        m_streamLength = static_cast<quint32>(BytesToLong(packet.sliced(8, 4)));
    }
    if (packet.size() == 486 || packet.size() == 492) {
        ListContinues = true;
    } else if (!m_lastPiece) {
        m_lastPiece = id;
    }
    if (listIsWhole()) {
        finishList();
    }
}

bool DirectoryClient::listIsWhole() const
{
    if (!m_lastPiece || m_pieces.empty()) {
        return false;
    }
    // Every id from the first piece to the last, none missing; and, where the pieces carry
    // the stream's total length, exactly that many bytes.
    const quint32 first = m_pieces.begin()->first;
    if (*m_lastPiece < first) {
        return false;
    }
    quint64 expected = first;
    quint64 bytes = 0;
    for (const auto& [id, data] : m_pieces) {
        if (id > *m_lastPiece) {
            break;
        }
        if (id != expected) {
            return false;
        }
        ++expected;
        bytes += static_cast<quint64>(data.size());
    }
    if (expected != static_cast<quint64>(*m_lastPiece) + 1) {
        return false;
    }
    return !m_streamLength || bytes == *m_streamLength;
}

QByteArray DirectoryClient::joinedList() const
{
    QByteArray list;
    for (const auto& [id, data] : m_pieces) {
        if (id > *m_lastPiece) {
            break;
        }
        list += data;
    }
    return list;
}

void DirectoryClient::finishList()
{
    if (ListContinues) {
        ListContinues = false;
        ListComplete = true;
    }
    m_listDone = true;
    const QByteArray list = joinedList();
    DisconnectDirectoryServer();
    m_view.AddStatus(u"Done receiving the server list"_s);
    m_view.AddStatus(u"Leaving"_s);
    m_view.GenerateZonarium(list);
    m_view.setDownloadCaption(u"Download"_s);
    m_view.setDownloadColor(DownloadColor::Normal);
    m_view.setBusyPointer(false);
    m_view.downloadEnded();
}

void DirectoryClient::OnSyncResponse()
{
    m_view.AddStatus(u"Sync packet accepted"_s);
}

void DirectoryClient::OnServerDisconnect()
{
    m_view.AddStatus(u"Disconnected by server"_s);
    m_view.setBusyPointer(false);
    m_view.setDownloadColor(DownloadColor::Red);
    m_view.downloadEnded();
}

void DirectoryClient::OnCluster(QByteArrayView packet, int depth)
{
    // Entries are packets as they are: the whole cluster was decrypted when it arrived.
    QByteArrayView rest = packet.sliced(2);
    while (!rest.isEmpty()) {
        const qsizetype length = std::min<qsizetype>(byteAt(rest, 0), rest.size() - 1);
        processPacket(rest.sliced(1, length), depth + 1);
        rest = rest.sliced(1 + length);
    }
}

} // namespace zonarium
