#include "dirserver/DirectorySession.h"

#include "directory/ByteText.h"

#include <utility>

namespace zonarium::dirserver {

namespace {

constexpr char Core = '\x00';
constexpr qsizetype ClusterItemMax = 255; // a cluster item's length is one byte
constexpr int MaxClusterDepth = 4;

QByteArray corePacket(char type, QByteArrayView body = {})
{
    QByteArray packet;
    packet.reserve(2 + body.size());
    packet.append(Core).append(type).append(body);
    return packet;
}

} // namespace

DirectorySession::DirectorySession(const SessionOptions& options, ListSource listSource,
                                   quint32 seed, qint64 now)
    : m_options(options), m_listSource(std::move(listSource)), m_random(seed), m_lastHeard(now),
      m_probeId(FirstProbeId + QRandomGenerator::system()->bounded(0x7FFFFFFFu))
{
    m_options.window = qMax(m_options.window, 1);
    m_options.maxTransmissions = qMax(m_options.maxTransmissions, 1);
}

bool DirectorySession::isHandshake(QByteArrayView datagram)
{
    return datagram.size() >= 6 && datagram[0] == Core && datagram[1] == '\x01';
}

bool DirectorySession::isFinished() const
{
    return m_state == State::ClientLeft || m_state == State::Disconnected ||
           m_state == State::GaveUp;
}

QList<QByteArray> DirectorySession::receive(QByteArrayView datagram, qint64 now)
{
    if (isFinished()) {
        return {};
    }
    m_lastHeard = now;
    m_bytesReceived += datagram.size();
    if (m_state == State::AwaitingHandshake) {
        // Nothing can be read before the keys are agreed; the server only opens a session
        // for a handshake, and a later one opens a new session.
        if (isHandshake(datagram)) {
            handshake(datagram);
        }
    } else if (!isHandshake(datagram)) {
        QByteArray packet = datagram.toByteArray();
        m_cipher.decrypt(packet);
        handlePacket(packet, 0, now);
    }
    return takeOutgoing();
}

QList<QByteArray> DirectorySession::poll(qint64 now)
{
    if (m_state != State::Sending) {
        return {};
    }
    if (!m_proved) {
        if (resendDue(m_probe, now)) {
            transmit(m_probe, now);
        }
        return takeOutgoing();
    }
    QList<qsizetype> overdue;
    for (qsizetype index = 0; index < m_released; ++index) {
        if (resendDue(m_pieces[index], now)) {
            overdue.append(index);
        } else if (isFinished()) {
            return {};
        }
    }
    if (m_options.reorder) {
        shuffle(overdue);
    }
    for (qsizetype index : overdue) {
        transmit(m_pieces[index], now);
    }
    return takeOutgoing();
}

bool DirectorySession::resendDue(const Piece& piece, qint64 now)
{
    if (piece.acknowledged || now - piece.sentAt < m_options.resendAfterMs) {
        return false;
    }
    if (piece.transmissions < m_options.maxTransmissions) {
        return true;
    }
    m_state = State::GaveUp;
    m_outgoing.clear();
    return false;
}

void DirectorySession::handshake(QByteArrayView datagram)
{
    m_clientKey = bytesToLong(datagram.sliced(2, 4));
    switch (m_options.keyMode) {
    case KeyMode::Negate:
        // Two's complement without the overflow of negating the lowest number.
        m_serverKey = static_cast<qint32>(0u - static_cast<quint32>(m_clientKey));
        break;
    case KeyMode::Echo:
        m_serverKey = m_clientKey;
        break;
    case KeyMode::Own:
        do {
            m_serverKey = static_cast<qint32>(m_random.generate());
        } while (m_serverKey == 0 || m_serverKey == m_clientKey);
        break;
    case KeyMode::None:
        m_serverKey = 0;
        break;
    }
    // The client Xors the two keys: a key equal to its own switches encryption off.
    m_cipher = VieCipher(m_serverKey == m_clientKey ? 0 : m_serverKey);
    m_outgoing.append({corePacket('\x02', longToBytes(m_serverKey)), false, false});
    m_state = State::AwaitingRequest;
}

void DirectorySession::handlePacket(QByteArrayView packet, int depth, qint64 now)
{
    if (packet.size() < 2 || packet[0] != Core) {
        return;
    }
    switch (packet[1]) {
    case '\x03':
        handleReliable(packet, now);
        break;
    case '\x04':
        handleAcknowledgement(packet, now);
        break;
    case '\x05': {
        QByteArray body =
            packet.sliced(2).first(qMin<qsizetype>(4, packet.size() - 2)).toByteArray();
        body.append(QByteArray(4 - body.size(), '\0'));
        body.append(longToBytes(static_cast<qint32>(now / 10))); // the game counts in 1/100 s
        m_outgoing.append({corePacket('\x06', body)});
        break;
    }
    case '\x07':
        m_state = State::ClientLeft;
        m_outgoing.clear();
        break;
    case '\x0E':
        for (qsizetype at = 2; at < packet.size() && depth < MaxClusterDepth && !isFinished();) {
            const qsizetype length =
                qMin<qsizetype>(static_cast<quint8>(packet[at]), packet.size() - at - 1);
            handlePacket(packet.sliced(at + 1, length), depth + 1, now);
            at += 1 + length;
        }
        break;
    default:
        break;
    }
}

void DirectorySession::handleReliable(QByteArrayView packet, qint64 now)
{
    if (packet.size() < 6) {
        return;
    }
    // Every reliable packet is acknowledged, repeats too: the client may have lost the ack.
    m_outgoing.append({corePacket('\x04', packet.sliced(2, 4))});
    const QByteArrayView payload = packet.sliced(6);
    if (!payload.isEmpty() && payload[0] == '\x01' && m_state == State::AwaitingRequest) {
        startList(static_cast<quint32>(bytesToLong(payload.sliced(1))), now);
    }
}

void DirectorySession::handleAcknowledgement(QByteArrayView packet, qint64 now)
{
    if (packet.size() < 6) {
        return;
    }
    const auto id = static_cast<quint32>(bytesToLong(packet.sliced(2, 4)));
    if (!m_proved) {
        // Only the probe's id proves the address: the list's ids count from 0 and anyone
        // could acknowledge them blind.
        if (m_state == State::Sending && id == m_probeId) {
            m_proved = true;
            m_probe.acknowledged = true;
            fillWindow(now);
        }
        return;
    }
    if (id >= static_cast<quint64>(m_released) || m_pieces[id].acknowledged) {
        return;
    }
    m_pieces[id].acknowledged = true;
    ++m_acknowledged;
    if (m_acknowledged == m_pieces.size()) {
        m_state = State::Delivered;
    } else {
        fillWindow(now);
    }
}

void DirectorySession::startList(quint32 minimumPlayers, qint64 now)
{
    const QByteArray list = m_listSource ? m_listSource(minimumPlayers) : QByteArray();
    const QByteArray total = longToBytes(static_cast<qint32>(list.size()));
    qsizetype offset = 0;
    do {
        const qsizetype length = qMin(PieceDataBytes, list.size() - offset);
        QByteArray packet = corePacket('\x03', longToBytes(static_cast<qint32>(m_pieces.size())));
        packet.append(Core).append('\x0A').append(total).append(list.sliced(offset, length));
        m_pieces.append({packet});
        offset += length;
    } while (offset < list.size());
    m_state = State::Sending;
    // The probe: a piece of the list without data (a client joins nothing from it), under an
    // id only the client at the address can read.
    m_probe.packet = corePacket('\x03', longToBytes(static_cast<qint32>(m_probeId)));
    m_probe.packet.append(Core).append('\x0A').append(total);
    transmit(m_probe, now);
}

void DirectorySession::fillWindow(qint64 now)
{
    const qsizetype inFlight = m_released - m_acknowledged;
    // Reordering needs company: release pieces in batches of at least half a window.
    if (m_options.reorder && inFlight > m_options.window / 2) {
        return;
    }
    qsizetype limit = qMin(m_pieces.size(), m_acknowledged + m_options.window);
    const bool disconnects =
        m_options.disconnectAfter >= 0 && m_options.disconnectAfter < m_pieces.size();
    if (disconnects) {
        limit = qMin<qsizetype>(limit, m_options.disconnectAfter);
    }
    QList<qsizetype> batch;
    while (m_released < limit) {
        batch.append(m_released++);
    }
    if (m_options.reorder) {
        shuffle(batch);
    }
    for (qsizetype index : batch) {
        transmit(m_pieces[index], now);
    }
    if (disconnects && m_released == m_options.disconnectAfter) {
        m_outgoing.append({corePacket('\x07')});
        m_state = State::Disconnected;
    }
}

void DirectorySession::transmit(Piece& piece, qint64 now)
{
    piece.sentAt = now;
    ++piece.transmissions;
    // The probe is lost like any piece; the other misbehaviours would only spend the few
    // bytes an unproved address may be sent.
    const bool listPiece = &piece != &m_probe;
    if (listPiece && m_options.junk) {
        m_outgoing.append({junkDatagram(), false, false});
    }
    if (!chance(m_options.drop)) {
        m_outgoing.append({piece.packet});
        if (listPiece && chance(m_options.repeat)) {
            m_outgoing.append({piece.packet});
        }
    }
    if (listPiece && m_options.oversized) {
        m_outgoing.append({oversizedDatagram(), true, false});
    }
}

bool DirectorySession::chance(double probability)
{
    return probability >= 1.0 || (probability > 0.0 && m_random.generateDouble() < probability);
}

void DirectorySession::shuffle(QList<qsizetype>& indexes)
{
    for (qsizetype i = indexes.size() - 1; i > 0; --i) {
        std::swap(indexes[i], indexes[m_random.bounded(static_cast<int>(i) + 1)]);
    }
}

QByteArray DirectorySession::junkDatagram()
{
    QByteArray junk;
    const auto randomBytes = [this](QByteArray& bytes, int count) -> void {
        for (int i = 0; i < count; ++i) {
            bytes.append(static_cast<char>(m_random.bounded(256)));
        }
    };
    switch (m_random.bounded(5)) {
    case 0: // a game packet, which a directory client does not expect
        junk.append(static_cast<char>(1 + m_random.bounded(255)));
        randomBytes(junk, m_random.bounded(200));
        break;
    case 1: { // a core packet of an unknown or harmless type
        char type = '\x02';
        while (type == '\x02' || type == '\x03' || type == '\x07' || type == '\x0E') {
            type = static_cast<char>(m_random.bounded(256));
        }
        junk = corePacket(type);
        randomBytes(junk, m_random.bounded(100));
        break;
    }
    case 2: // a known packet cut short
        junk = corePacket(m_random.bounded(2) == 0 ? '\x04' : '\x06');
        randomBytes(junk, m_random.bounded(4));
        break;
    case 3:
        junk.append(Core);
        break;
    default: // an empty datagram
        break;
    }
    return junk;
}

QByteArray DirectorySession::oversizedDatagram()
{
    // A well-formed piece with an id far past the stream, so a client that failed to drop it
    // would visibly join it to the list.
    QByteArray packet = corePacket('\x03', longToBytes(0x7FFF0000 + m_random.bounded(0xFFFF)));
    packet.append(Core).append('\x0A').append(longToBytes(0));
    const qsizetype size = MaxDatagram + 1 + m_random.bounded(900);
    while (packet.size() < size) {
        packet.append(static_cast<char>(m_random.bounded(256)));
    }
    return packet;
}

QList<QByteArray> DirectorySession::takeOutgoing()
{
    QList<QByteArray> datagrams;
    QByteArray cluster;
    const auto send = [this, &datagrams](QByteArray packet, bool encrypted) -> void {
        // What does not fit the unproved budget is not sent; a lost piece is resent later.
        if (!m_proved && m_bytesSent + packet.size() > UnprovedAmplification * m_bytesReceived) {
            return;
        }
        if (encrypted) {
            m_cipher.encrypt(packet);
        }
        m_bytesSent += packet.size();
        datagrams.append(packet);
    };
    const auto flush = [&cluster, &send]() -> void {
        if (!cluster.isEmpty()) {
            send(std::exchange(cluster, QByteArray()), true);
        }
    };
    for (const Outgoing& out : std::exchange(m_outgoing, {})) {
        const bool fits = out.packet.size() <= ClusterItemMax;
        if (!m_options.cluster || !out.clusterable || !out.encrypted || !fits) {
            flush();
            send(out.packet, out.encrypted);
            continue;
        }
        if (cluster.size() + 1 + out.packet.size() > MaxDatagram) {
            flush();
        }
        if (cluster.isEmpty()) {
            cluster = corePacket('\x0E');
        }
        cluster.append(static_cast<char>(out.packet.size())).append(out.packet);
    }
    flush();
    return datagrams;
}

} // namespace zonarium::dirserver
