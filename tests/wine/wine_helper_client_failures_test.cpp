// How the client meets a helper it cannot use, without Wine: a program that does not exist,
// and one that answers something other than a reply (cat reading its standard input gives the
// request back).
#include "wine/WineHelperClient.h"

#include <gtest/gtest.h>

using namespace zonarium;

namespace {

// The client starts "<program> <argument>" where it would start "wine <helper>".
WineHelperClient ClientRunning(const char* program, const char* argument)
{
    WineHelperSettings settings;
    settings.wineProgram = QString::fromLatin1(program);
    settings.helperFile = QString::fromLatin1(argument);
    settings.startTimeout = std::chrono::seconds(5);
    settings.replyTimeout = std::chrono::seconds(5);
    return WineHelperClient(settings);
}

TEST(WineHelperClientFailures, ProgramThatCannotStartFailsEveryCall)
{
    WineHelperClient client = ClientRunning("/nonexistent/wine", "helper.exe");
    EXPECT_EQ(client.call("ping").error, HelperGone);
    EXPECT_FALSE(client.ping());
    EXPECT_EQ(client.processId(), 0);
}

TEST(WineHelperClientFailures, AnswerThatIsNoReplyFailsTheCallAndEndsTheHelper)
{
    WineHelperClient client = ClientRunning("cat", "-");
    EXPECT_EQ(client.call("ping").error, HelperInvalidReply);
    EXPECT_EQ(client.processId(), 0);
    qint32 type = 0;
    QByteArray data;
    EXPECT_EQ(client.queryValue("Software", "Name", type, data), HelperInvalidReply);
}

TEST(WineHelperClientFailures, RequestOfMoreThanOneLineIsNeverSent)
{
    WineHelperClient client = ClientRunning("cat", "-");
    EXPECT_EQ(client.call("OK\nping").error, HelperBadRequest);
    EXPECT_EQ(client.call("OK\r").error, HelperBadRequest);
    EXPECT_EQ(client.processId(), 0);
}

} // namespace
