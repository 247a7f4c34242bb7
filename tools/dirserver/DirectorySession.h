#pragma once

#include "directory/VieCipher.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRandomGenerator>
#include <QtGlobal>

#include <functional>

namespace zonarium::dirserver {

// How the server answers a client's key.
enum class KeyMode
{
    Negate, // the negated key: encryption on, as real directory servers do
    Echo,   // the client's own key: encryption off
    Own,    // a key of the server's own, even when the client asked for none
    None,   // key 0: no encryption
};

struct SessionOptions
{
    KeyMode keyMode = KeyMode::Negate;
    // Misbehaviours, so that tests meet what real networks and servers do.
    double repeat = 0.0;      // chance that a piece goes out twice in a row
    bool reorder = false;     // shuffle the pieces that go out together
    bool cluster = false;     // wrap packets of up to 255 bytes in 00 0E clusters
    int disconnectAfter = -1; // pieces sent before a 00 07 ends the session; -1: never
    bool junk = false;        // a junk datagram before every piece
    bool oversized = false;   // a datagram over 520 bytes after every piece
    double drop = 0.0;        // chance that a piece is "lost" (it is resent later)
    // One NUL more at the end of a list whose last piece would look full; off, lists keep
    // their exact length, as real servers send them.
    bool padList = true;
    // The reliable stream.
    int window = 8; // pieces in flight without an acknowledgement
    qint64 resendAfterMs = 300;
    int maxTransmissions = 20; // of one piece, before the session gives up
    qint64 idleTimeoutMs = 30000;
};

// One client's conversation with the directory server, without sockets: datagrams in,
// datagrams out (encrypted and ready for the wire), with time passed in by the caller.
//
// A datagram's source address can be forged, so the list waits until the client has proved
// it: the list request is answered with an empty piece of the list under an id drawn at
// random, and only its acknowledgement opens the window. Until then the session sends at
// most UnprovedAmplification times the bytes it received.
class DirectorySession final
{
public:
    enum class State
    {
        AwaitingHandshake,
        AwaitingRequest,
        Sending,
        Delivered,    // every piece acknowledged
        ClientLeft,   // the client sent 00 07
        Disconnected, // the server sent 00 07 (disconnectAfter)
        GaveUp,       // a piece went unacknowledged too often
    };

    // The zone-list data for a request with this minimum number of players.
    using ListSource = std::function<QByteArray(quint32 minimumPlayers)>;

    static constexpr qsizetype MaxDatagram = 520;
    static constexpr qsizetype PieceDataBytes = 480;
    static constexpr qsizetype PieceHeaderBytes = 12;
    static constexpr qint64 UnprovedAmplification = 3;
    // The probe's id is at least this, far past any list's pieces (and the oversized ones).
    static constexpr quint32 FirstProbeId = 0x80000000u;

    DirectorySession(const SessionOptions& options, ListSource listSource, quint32 seed,
                     qint64 now);

    // The encryption request (00 01 + key) that opens a session.
    static bool isHandshake(QByteArrayView datagram);

    QList<QByteArray> receive(QByteArrayView datagram, qint64 now);
    // Resends the pieces whose acknowledgement is overdue.
    QList<QByteArray> poll(qint64 now);

    State state() const { return m_state; }
    bool isFinished() const;
    bool isIdle(qint64 now) const { return now - m_lastHeard >= m_options.idleTimeoutMs; }

    qint32 clientKey() const { return m_clientKey; }
    qint32 serverKey() const { return m_serverKey; }
    // What this session encrypts with (key 0 when encryption is off).
    const VieCipher& cipher() const { return m_cipher; }

    qsizetype pieceCount() const { return m_pieces.size(); }
    qsizetype acknowledgedPieces() const { return m_acknowledged; }

    // The client acknowledged the probe: it receives at the address it sends from.
    bool addressProved() const { return m_proved; }

private:
    struct Piece
    {
        QByteArray packet;
        qint64 sentAt = 0;
        int transmissions = 0;
        bool acknowledged = false;
    };
    struct Outgoing
    {
        QByteArray packet;
        bool encrypted = true;
        bool clusterable = true;
    };

    void handshake(QByteArrayView datagram);
    void handlePacket(QByteArrayView packet, int depth, qint64 now);
    void handleReliable(QByteArrayView packet, qint64 now);
    void handleAcknowledgement(QByteArrayView packet, qint64 now);
    void startList(quint32 minimumPlayers, qint64 now);
    void fillWindow(qint64 now);
    bool resendDue(const Piece& piece, qint64 now);
    void transmit(Piece& piece, qint64 now);
    bool chance(double probability);
    void shuffle(QList<qsizetype>& indexes);
    QByteArray junkDatagram();
    QByteArray oversizedDatagram();
    QList<QByteArray> takeOutgoing();

    SessionOptions m_options;
    ListSource m_listSource;
    QRandomGenerator m_random;
    State m_state = State::AwaitingHandshake;
    qint64 m_lastHeard = 0;
    qint32 m_clientKey = 0;
    qint32 m_serverKey = 0;
    VieCipher m_cipher;
    QList<Piece> m_pieces;
    qsizetype m_released = 0; // pieces 0 .. m_released - 1 have gone out at least once
    qsizetype m_acknowledged = 0;
    QList<Outgoing> m_outgoing;
    // Never drawn from the seed: a seed printed in a log or a README must not tell it.
    quint32 m_probeId;
    Piece m_probe;
    bool m_proved = false;
    qint64 m_bytesReceived = 0;
    qint64 m_bytesSent = 0;
};

} // namespace zonarium::dirserver
