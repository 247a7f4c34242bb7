/*
 * Turns the program's arguments into one command and its exit status. runCommandLine parses them,
 * answers help and version, and refuses combinations that do not go together before any command
 * starts. History is answered straight away; list and launch run with termination signals being
 * watched. listZonesCommand waits for its download in an event loop of its own, which such a
 * signal also ends. Results go to standard output and problems to standard error, so the output
 * can be piped.
 */
#include "cli/CommandLine.h"

#include "cli/CommandSettings.h"
#include "cli/HistoryCommand.h"
#include "cli/LaunchCommand.h"
#include "cli/ListCommand.h"
#include "platform/TerminationSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr int Failed = 1;
constexpr int WrongArguments = 2;

int listZonesCommand(const QStringList& servers, bool json)
{
    const AppSettings settings = readSettingsForCommand(false);
    // value(0) gives an empty text when no server was named, so a missing argument and an empty
    // one both fall back to the settings.
    QString server = servers.value(0);
    if (server.isEmpty()) {
        // An index that matches no entry also gives an empty text and ends in the message below.
        server = settings.window.servers.value(settings.window.currentServer);
        if (server.isEmpty()) {
            writeError(u"zonarium: the settings name no directory server; give one as "_s
                       u"--list SERVER[:PORT]\n"_s);
            return Failed;
        }
    }
    std::optional<DownloadSettings> download =
        parseServerArgument(server, settings.options.directoryPort);
    if (!download) {
        writeError(u"zonarium: \"%1\" is not a directory server: give SERVER or SERVER:PORT, "_s
                   u"the port from 1 to 65535\n"_s.arg(server));
        return WrongArguments;
    }
    download->downloadTime = settings.options.downloadTime;

    ZoneListDownload list;
    QEventLoop loop;
    // Connected before start(), but a quit sent while the loop is not yet running is lost. That is
    // why ended() is asked before exec(): waiting for a download that is already over would never
    // end.
    QObject::connect(&list, &ZoneListDownload::finished, &loop, &QEventLoop::quit);
    list.start(*download, settings.options.hateList);
    // A name that cannot be looked up may end the download before it returns.
    if (!list.ended() && loop.exec() != 0) {
        // quit ends the loop with 0, a signal with 128 plus its number, for example 143 for
        // SIGTERM (15). The command's own status is 1 all the same.
        writeError(u"zonarium: the download was ended by a signal\n"_s);
        return Failed;
    }
    // Ended does not mean complete: a download that broke off prints its reason and no part of the
    // list.
    if (!list.complete()) {
        writeError(u"zonarium: "_s + list.failure() + u'\n');
        return Failed;
    }
    writeOut(json ? zonesAsJson(list.zones()) : zonesAsTabText(list.zones()));
    return 0;
}

} // namespace

bool wantsCommandLine(int argc)
{
    return argc > 1;
}

int runCommandLine(const QStringList& arguments)
{
    // Has to come before --version is answered, which reads it back from the application.
    QCoreApplication::setApplicationVersion(QStringLiteral(ZONARIUM_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Keeps a list of SubSpace zones, downloads it from directory servers and starts the "_s
        u"game, under Wine, into a zone. Without options it opens its window."_s);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Takes no value of its own: the server is a positional argument, which lets --list stand
    // alone and fall back to the settings.
    const QCommandLineOption list(
        u"list"_s,
        u"Download the zone list from the directory server SERVER[:PORT], else from the "_s
        u"current one of the settings, and print one zone a line: players, name, "_s
        u"address:port and description, separated by tabs."_s);
    const QCommandLineOption json(
        u"json"_s,
        u"With --list: print the zones as one JSON array instead; with --history, the zone "_s
        u"and its hours as one JSON object."_s);
    const QCommandLineOption launch(
        u"launch"_s,
        u"Start SubSpace into the first zone of the list whose name contains TEXT, in any "_s
        u"letter case, and press Enter in it."_s,
        u"TEXT"_s);
    const QCommandLineOption history(
        u"history"_s,
        u"Print the hourly player counts kept of the first zone whose name contains TEXT, in "_s
        u"any letter case: the hour (local time), the lowest, mean and highest count and the "_s
        u"number of samples, separated by tabs."_s,
        u"TEXT"_s);
    parser.addOptions({list, json, launch, history});
    parser.addPositionalArgument(u"server"_s, u"The directory server for --list."_s,
                                 u"[SERVER[:PORT]]"_s);

    // Every refusal of the arguments goes through here: the problem, the help text and status 2.
    const auto usage = [&parser](const QString& problem) {
        writeError(u"zonarium: "_s + problem + u"\n\n"_s + parser.helpText());
        return WrongArguments;
    };
    // parse() only reports, where process() would print and end the program itself. Since errors
    // are looked at first, --help next to an unknown option gives the error.
    if (!parser.parse(arguments)) {
        return usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        writeOut(parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        writeOut(QCoreApplication::applicationName() + u' ' +
                 QCoreApplication::applicationVersion() + u'\n');
        return 0;
    }
    const QStringList servers = parser.positionalArguments();
    // Each option counts as 1 however often it is repeated. A server alone gives 0 and --list with
    // --launch gives 2; both are refused.
    if (int{parser.isSet(list)} + int{parser.isSet(launch)} + int{parser.isSet(history)} != 1) {
        return usage(u"give one of --list, --launch and --history"_s);
    }
    if (parser.isSet(launch) && (parser.isSet(json) || !servers.isEmpty())) {
        return usage(u"--launch takes its TEXT only"_s);
    }
    if (parser.isSet(history)) {
        if (!servers.isEmpty()) {
            return usage(u"--history takes its TEXT and --json only"_s);
        }
        return historyCommand(parser.value(history), parser.isSet(json));
    }
    // Only --list can get here with a server, as the other two commands have refused one above.
    if (servers.size() > 1) {
        return usage(u"--list takes one directory server"_s);
    }

    // SIGTERM, SIGINT and SIGHUP end a command's wait like the window's close box.
    TerminationSignals termination;
    // Follows the shell's convention, so SIGINT (2) becomes 130. The watcher is a local object and
    // lasts until the command called below has returned.
    QObject::connect(&termination, &TerminationSignals::received, &termination,
                     [](int number) { QCoreApplication::exit(128 + number); });
    if (parser.isSet(list)) {
        return listZonesCommand(servers, parser.isSet(json));
    }
    // Unlike the list command, launching asks for the game's login, which goes in as defaults
    // before the settings file is read.
    return launchZoneCommand(readSettingsForCommand(true), parser.value(launch));
}

} // namespace zonarium
