/*
 * Checks how a command line becomes server options: the defaults, each option's value, and the
 * input that is refused with an error text. The lines pass through a small helper that splits them
 * into arguments, and no server is started, so a port or zone file named here need not be
 * available.
 */
#include "dirserver/ServerOptions.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace zonarium::dirserver {
namespace {

// Puts a program name first, as a real argument list has one, and splits at single spaces. There
// is no quoting, and two spaces in a row would yield an empty argument.
CommandLine parse(const QString& line)
{
    QStringList arguments{u"zonarium-dirserver"_s};
    // Splitting an empty string gives one empty argument, not none, and the defaults would then be
    // tested with a stray argument.
    if (!line.isEmpty()) {
        arguments += line.split(u' ');
    }
    return parseCommandLine(arguments);
}

TEST(DirServerOptions, DefaultsServeOnLoopbackPort4990)
{
    const CommandLine command = parse(QString());
    ASSERT_TRUE(command.error.isEmpty()) << command.error.toStdString();
    EXPECT_FALSE(command.help);
    EXPECT_EQ(command.options.host, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(command.options.port, 4990);
    EXPECT_EQ(command.options.session.keyMode, KeyMode::Negate);
    // -1 stands for no early goodbye, because 0 is a real setting: goodbye before the first piece.
    EXPECT_EQ(command.options.session.disconnectAfter, -1);
    EXPECT_TRUE(command.options.session.padList);
    EXPECT_FALSE(command.options.seed.has_value());
    EXPECT_FALSE(command.options.trustRegisteredAddress);
    EXPECT_TRUE(parse(u"--help"_s).help);
}

TEST(DirServerOptions, ReadsEveryOption)
{
    // Options that exclude each other cannot share this line: with --generate here, --zones and
    // --reload-zones get a line of their own below.
    const CommandLine command =
        parse(u"--port 0 --generate 300 --key own --repeat 0.5 --reorder --cluster "
              "--disconnect-after 3 --junk --oversized --drop 0.1 --seed 42 --quiet --no-pad "
              "--answer-pings --ping-delay 80 --ping-loss 0.25 --vary-players "
              "--trust-registered-address"_s);
    ASSERT_TRUE(command.error.isEmpty()) << command.error.toStdString();
    const ServerOptions& options = command.options;
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.generate, 300);
    EXPECT_EQ(options.session.keyMode, KeyMode::Own);
    EXPECT_DOUBLE_EQ(options.session.repeat, 0.5);
    EXPECT_TRUE(options.session.reorder);
    EXPECT_TRUE(options.session.cluster);
    EXPECT_EQ(options.session.disconnectAfter, 3);
    EXPECT_TRUE(options.session.junk);
    EXPECT_TRUE(options.session.oversized);
    EXPECT_DOUBLE_EQ(options.session.drop, 0.1);
    // The optional equals 42 only if it holds a value, so a missing seed fails here too.
    EXPECT_EQ(options.seed, 42u);
    EXPECT_TRUE(options.quiet);
    EXPECT_FALSE(options.session.padList);
    EXPECT_TRUE(options.pings.enabled);
    EXPECT_EQ(options.pings.delayMs, 80);
    EXPECT_DOUBLE_EQ(options.pings.loss, 0.25);
    EXPECT_TRUE(options.varyPlayers);
    EXPECT_TRUE(options.trustRegisteredAddress);
    EXPECT_TRUE(parse(u"--zones f.txt --reload-zones"_s).options.reloadZones);
    // The three modes besides own, which the long line has covered.
    for (const auto& [text, mode] :
         {std::pair{u"negate"_s, KeyMode::Negate}, std::pair{u"echo"_s, KeyMode::Echo},
          std::pair{u"none"_s, KeyMode::None}}) {
        EXPECT_EQ(parse(u"--key "_s + text).options.session.keyMode, mode);
    }
}

TEST(DirServerOptions, RefusesWhatItCannotUse)
{
    // 65535 is a valid port, but the server also needs the one after it, which would not exist. -1
    // is the default of disconnectAfter yet cannot be typed, and the probabilities lie outside 0
    // to 1.
    const QString lines[] = {
        u"--port 65535"_s,
        u"--port x"_s,
        u"--host ::1"_s,
        u"--host localhost"_s,
        u"--key maybe"_s,
        u"--repeat 1.5"_s,
        u"--drop -0.1"_s,
        u"--generate 5 --reload-zones"_s,
        u"--disconnect-after -1"_s,
        u"--generate 5 --zones f"_s,
        u"--generate 100001"_s,
        u"--seed -3"_s,
        u"--ping-delay -1"_s,
        u"--ping-loss 2"_s,
        u"--frobnicate"_s,
        u"extra"_s,
    };
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        // Only the presence of an error is checked, so its wording can change freely.
        EXPECT_FALSE(parse(line).error.isEmpty());
    }
}

} // namespace
} // namespace zonarium::dirserver
