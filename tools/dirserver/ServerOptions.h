#pragma once

#include "dirserver/DirectorySession.h"
#include "dirserver/ZoneListing.h"
#include "dirserver/ZonePingResponder.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace zonarium::dirserver {

// Everything the command line of zonarium-dirserver says.
struct ServerOptions
{
    QHostAddress host{QHostAddress::LocalHost};
    quint16 port = 4990;
    QString zoneFile;
    int generate = 0; // zones to make up when there is no zone file
    SessionOptions session;
    std::optional<quint32> seed; // none: a fresh one each run
    bool quiet = false;
    bool reloadZones = false;            // the zone file read again for every list
    bool varyPlayers = false;            // the counts wander a little between lists
    bool trustRegisteredAddress = false; // list zones at the address they name, not the sender's
    PingAnswers pings;                   // for the listed zones on 127.0.0.1
};

struct CommandLine
{
    ServerOptions options;
    bool help = false;
    QString error; // empty when the command line was understood
    QString usage;
};

// arguments as QCoreApplication::arguments() gives them, the program first.
CommandLine parseCommandLine(const QStringList& arguments);

// The zones the options ask for: the zone file's, or generated ones drawn from seed.
std::optional<QList<ListedZone>> loadZones(const ServerOptions& options, quint32 seed,
                                           QString* error);

} // namespace zonarium::dirserver
