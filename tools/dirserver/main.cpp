// zonarium-dirserver: a SubSpace directory server for tests and demos (see README.md).
#include "dirserver/DirectoryServer.h"
#include "dirserver/ServerOptions.h"
#include "dirserver/ZonePingResponder.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zonarium::dirserver;

namespace {

// Flushed at once: a test reads the first line through a pipe to learn the port.
void printLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before arguments() is called below, which reads the command line from the
    // application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"zonarium-dirserver"_s);

    const CommandLine command = parseCommandLine(QCoreApplication::arguments());
    if (command.help) {
        printLine(stdout, command.usage);
        return 0;
    }
    // Exit status 2 marks a bad command line; 1, further down, marks zones that could not be
    // loaded or a server that could not listen.
    if (!command.error.isEmpty()) {
        printLine(stderr, command.error + u" (see --help)"_s);
        return 2;
    }
    const ServerOptions& options = command.options;
    // One seed feeds zone loading, the server and the ping losses. Without one on the command line
    // a random value is drawn, and the last startup line prints it so that a run can be repeated
    // with it.
    const quint32 seed = options.seed.value_or(QRandomGenerator::system()->generate());
    QString error;
    const std::optional<QList<ListedZone>> zones = loadZones(options, seed, &error);
    if (!zones) {
        printLine(stderr, error);
        return 1;
    }

    DirectoryServer server(*zones, options.session, seed);
    if (!options.quiet) {
        QObject::connect(&server, &DirectoryServer::message, &server,
                         [](const QString& line) { printLine(stdout, line); });
    }
    if (!server.listen(options.host, options.port, &error)) {
        printLine(stderr, error);
        return 1;
    }
    // Declared after the server, so it is destroyed first, and its connection to zonesChanged goes
    // with it.
    ZonePingResponder pings(options.pings, seed);
    if (options.reloadZones) {
        // A file caught half written reads as faulty and leaves the last zones in place.
        server.setZoneReloader([&options, seed] {
            QString ignored;
            return loadZones(options, seed, &ignored);
        });
    }
    server.setVaryPlayers(options.varyPlayers);
    server.setTrustRegisteredAddress(options.trustRegisteredAddress);
    // Connected even when pings are disabled: the responder then has no recorded zones, and
    // updatePlayers() changes nothing.
    QObject::connect(&server, &DirectoryServer::zonesChanged, &pings,
                     &ZonePingResponder::updatePlayers);
    QString pingLine;
    if (options.pings.enabled) {
        // Ports that cannot be bound are reported but do not stop the program; the count covers
        // only the sockets that were bound.
        const int answering = pings.listen(*zones, &error);
        if (!error.isEmpty()) {
            printLine(stderr, error);
        }
        pingLine = u"answering zone pings for %1 zones on 127.0.0.1"_s.arg(answering);
    }
    // Printed even when quiet, with the port the server reports rather than the one requested. The
    // ping line was built earlier but is held back to follow this one, which a test reads first.
    printLine(stdout, u"listening on %1:%2"_s.arg(server.host().toString()).arg(server.port()));
    if (!options.quiet && !pingLine.isEmpty()) {
        printLine(stdout, pingLine);
    }
    if (!options.quiet) {
        printLine(stdout,
                  u"registrations and pings on port %1; %2 zones; seed %3"_s.arg(server.port() + 1)
                      .arg(zones->size())
                      .arg(seed));
    }
    return QCoreApplication::exec();
}
