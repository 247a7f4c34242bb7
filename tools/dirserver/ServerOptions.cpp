/*
 * Turns the program's arguments into checked settings and, from those settings, builds the zones
 * to serve. Parsing writes each value into the result as it goes and stops at the first one that
 * fails its check, so a result with an error or with help set holds only partly filled options.
 * Callers therefore look at the error and the help flag before they use the options. Zone loading
 * comes after that and takes its seed as a separate argument, because the seed in the options is
 * empty when the user gave none.
 */
#include "dirserver/ServerOptions.h"

#include <QCommandLineParser>
#include <QRandomGenerator>

#include <utility>

using namespace Qt::StringLiterals;

namespace zonarium::dirserver {

namespace {

// Generated zones get their address from the low 24 bits of their number, so this bound, far below
// 16777216, also keeps those addresses distinct.
constexpr int MaxGeneratedZones = 100000;

// The match is exact and case-sensitive: "own" gives KeyMode::Own, while "Own" gives nothing and
// ends as an error in parseCommandLine.
std::optional<KeyMode> keyModeFrom(const QString& text)
{
    if (text == u"negate"_s) {
        return KeyMode::Negate;
    }
    if (text == u"echo"_s) {
        return KeyMode::Echo;
    }
    if (text == u"own"_s) {
        return KeyMode::Own;
    }
    if (text == u"none"_s) {
        return KeyMode::None;
    }
    return std::nullopt;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"A SubSpace directory server for tests and demos. It serves a zone list on UDP and "
        "takes zone registrations and pings on the port after it. The first line it prints "
        "is \"listening on ADDRESS:PORT\". Until a client acknowledges the empty piece that "
        "opens its list (its id is drawn at random, so this proves the client's address), it "
        "is sent at most three times the bytes it sent."_s);
    parser.addHelpOption();
    // When the option is absent the parser hands back the default given here, which then passes
    // through the same checks as typed text. The values for host and port in ServerOptions are
    // overwritten by it, so a new default has to be set here too.
    const QCommandLineOption host(u"host"_s, u"Local IPv4 address to listen on."_s, u"address"_s,
                                  u"127.0.0.1"_s);
    const QCommandLineOption port(u"port"_s, u"Directory port; 0 picks a free one."_s, u"port"_s,
                                  u"4990"_s);
    const QCommandLineOption zones(u"zones"_s, u"Zone file to serve."_s, u"file"_s);
    const QCommandLineOption generate(u"generate"_s, u"Serve n made-up zones."_s, u"n"_s);
    const QCommandLineOption key(u"key"_s,
                                 u"Answer to the client's key: negate, echo, own, none."_s,
                                 u"mode"_s, u"negate"_s);
    const QCommandLineOption repeat(u"repeat"_s, u"Send each piece twice with chance p."_s, u"p"_s);
    const QCommandLineOption reorder(u"reorder"_s, u"Shuffle the pieces sent together."_s);
    const QCommandLineOption cluster(u"cluster"_s, u"Wrap small packets in clusters."_s);
    const QCommandLineOption disconnect(u"disconnect-after"_s,
                                        u"Send 00 07 after k pieces and stop."_s, u"k"_s);
    const QCommandLineOption junk(u"junk"_s, u"Send a junk datagram before every piece."_s);
    const QCommandLineOption oversized(u"oversized"_s,
                                       u"Send a datagram over 520 bytes after every piece."_s);
    const QCommandLineOption drop(u"drop"_s, u"Lose each piece with chance p (resent later)."_s,
                                  u"p"_s);
    const QCommandLineOption seed(u"seed"_s, u"Seed of every random choice."_s, u"s"_s);
    const QCommandLineOption quiet(u"quiet"_s, u"Print only the listening line."_s);
    const QCommandLineOption noPad(u"no-pad"_s,
                                   u"Send lists at their exact length, even when the last "
                                   u"piece is a full one."_s);
    const QCommandLineOption answerPings(
        u"answer-pings"_s,
        u"Also answer zone pings (on port + 1) for the listed zones on 127.0.0.1."_s);
    const QCommandLineOption pingDelay(u"ping-delay"_s,
                                       u"Answer zone pings after ms milliseconds."_s, u"ms"_s);
    const QCommandLineOption pingLoss(u"ping-loss"_s,
                                      u"Leave each zone ping unanswered with chance p."_s, u"p"_s);
    const QCommandLineOption reloadZones(
        u"reload-zones"_s,
        u"Read the zone file again for every list, so that counts can change between downloads."_s);
    const QCommandLineOption varyPlayers(
        u"vary-players"_s,
        u"Move each listed zone's player count a few up or down for every list, never below 0."_s);
    const QCommandLineOption trustRegisteredAddress(
        u"trust-registered-address"_s,
        u"List a registered zone at the address its packet names even when another host sent "
        u"it; without this such registrations are refused (an address of 0 always means the "
        u"sender's)."_s);
    // The parser knows only the options registered with it; one that is declared above but not
    // added would be reported as unknown when typed.
    parser.addOptions({host,    port,        zones,     generate,  key,         repeat,     reorder,
                       cluster, disconnect,  junk,      oversized, drop,        seed,       quiet,
                       noPad,   answerPings, pingDelay, pingLoss,  reloadZones, varyPlayers});
    parser.addOption(trustRegisteredAddress);

    CommandLine command;
    // Taken once all options are registered and before the first possible return, so the usage
    // text is there for errors and help alike.
    command.usage = parser.helpText();
    ServerOptions& options = command.options;
    // Captures the command by reference, so the copy it returns carries the reason along with
    // whatever was filled in up to that moment.
    const auto fail = [&command](const QString& why) -> CommandLine {
        command.error = why;
        return command;
    };
    // parse() reports a bad command line through its result, where process() would print a message
    // and end the program itself; the caller keeps that decision.
    if (!parser.parse(arguments)) {
        return fail(parser.errorText());
    }
    // Help comes before the value checks, so "--help --port x" still shows help. An unknown option
    // beside it is an error all the same, since parse() has already failed.
    if (parser.isSet(u"help"_s)) {
        command.help = true;
        return command;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return fail(u"unexpected argument: "_s + parser.positionalArguments().constFirst());
    }
    // setAddress() takes literal addresses, not host names. An IPv6 literal such as ::1 gets
    // through it, which is why the protocol is tested as well.
    if (!options.host.setAddress(parser.value(host)) ||
        options.host.protocol() != QAbstractSocket::IPv4Protocol) {
        return fail(u"--host needs an IPv4 address"_s);
    }
    bool ok = false;
    // Read as a wide uint so that a number too large for a port is caught before the cast to 16
    // bits. The limit leaves room for the following port: 65534 + 1 is 65535, the highest there
    // is.
    const uint portValue = parser.value(port).toUInt(&ok);
    if (!ok || portValue > 65534) {
        return fail(u"--port needs a number from 0 to 65534 (the next port takes registrations)"_s);
    }
    options.port = static_cast<quint16>(portValue);
    options.zoneFile = parser.value(zones);
    options.reloadZones = parser.isSet(reloadZones);
    options.varyPlayers = parser.isSet(varyPlayers);
    options.trustRegisteredAddress = parser.isSet(trustRegisteredAddress);
    // Generated zones have no file to read again. The test needs zoneFile already filled in above.
    if (options.reloadZones && options.zoneFile.isEmpty()) {
        return fail(u"--reload-zones needs --zones"_s);
    }
    // Without this option generate stays 0, and with no zone file either the server starts from an
    // empty list, which is not an error.
    if (parser.isSet(generate)) {
        options.generate = parser.value(generate).toInt(&ok);
        if (!ok || options.generate < 0 || options.generate > MaxGeneratedZones) {
            return fail(u"--generate needs a number from 0 to %1"_s.arg(MaxGeneratedZones));
        }
        if (parser.isSet(zones)) {
            return fail(u"give either --zones or --generate"_s);
        }
    }
    const std::optional<KeyMode> mode = keyModeFrom(parser.value(key));
    if (!mode) {
        return fail(u"--key is one of negate, echo, own, none"_s);
    }
    options.session.keyMode = *mode;
    // The options that hold a chance share one check. Each pair joins an option to the field it
    // fills, by pointer so that the write lands in the real options; 0 and 1 themselves are
    // accepted, and "--drop 1.5" is refused by name.
    for (const auto& [option, target] :
         {std::pair{&repeat, &options.session.repeat}, std::pair{&drop, &options.session.drop},
          std::pair{&pingLoss, &options.pings.loss}}) {
        if (parser.isSet(*option)) {
            *target = parser.value(*option).toDouble(&ok);
            if (!ok || *target < 0.0 || *target > 1.0) {
                return fail(u"--%1 needs a chance from 0 to 1"_s.arg(option->names().constFirst()));
            }
        }
    }
    // Absent, the field keeps its -1 for "never"; a typed negative is refused, while 0 is a valid
    // count.
    if (parser.isSet(disconnect)) {
        options.session.disconnectAfter = parser.value(disconnect).toInt(&ok);
        if (!ok || options.session.disconnectAfter < 0) {
            return fail(u"--disconnect-after needs a number of pieces"_s);
        }
    }
    if (parser.isSet(pingDelay)) {
        options.pings.delayMs = parser.value(pingDelay).toInt(&ok);
        if (!ok || options.pings.delayMs < 0 || options.pings.delayMs > 60000) {
            return fail(u"--ping-delay needs a number of milliseconds from 0 to 60000"_s);
        }
    }
    options.pings.enabled = parser.isSet(answerPings);
    // An explicit 0 is a seed like any other. Only leaving the option out keeps the field empty,
    // which asks for a fresh seed.
    if (parser.isSet(seed)) {
        options.seed = parser.value(seed).toUInt(&ok);
        if (!ok) {
            return fail(u"--seed needs a number from 0 to 4294967295"_s);
        }
    }
    options.session.reorder = parser.isSet(reorder);
    options.session.cluster = parser.isSet(cluster);
    options.session.junk = parser.isSet(junk);
    options.session.oversized = parser.isSet(oversized);
    // The one switch stored inverted: padding is on unless the user turns it off.
    options.session.padList = !parser.isSet(noPad);
    options.quiet = parser.isSet(quiet);
    return command;
}

// A zone file wins over generation. Only the file path can fail and write to error, so error must
// point to a string whenever a file is named.
std::optional<QList<ListedZone>> loadZones(const ServerOptions& options, quint32 seed,
                                           QString* error)
{
    if (!options.zoneFile.isEmpty()) {
        return loadZoneFile(options.zoneFile, error);
    }
    // A generator used for nothing else makes the zones depend on the seed and the count alone, so
    // the same pair gives the same list.
    QRandomGenerator random(seed);
    return generateZones(options.generate, random);
}

} // namespace zonarium::dirserver
