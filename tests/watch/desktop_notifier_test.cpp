// The desktop notifications on a private bus with a notification service of the test's own:
// what Notify is given, which actions count, and every way a notification can fail to show.
#include "PrivateBus.h"
#include "WatchAlertPrinter.h"

#include "watch/DesktopNotifier.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::FakeNotificationService;
using test::PrivateBus;

namespace {

const WatchAlert TrenchWars{u"10.0.0.1"_s, 5000, u"Trench Wars"_s, 12};
const WatchAlert Hyperspace{u"10.0.0.2"_s, 7000, u"Hyperspace"_s, 1};

class DesktopNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start: " << bus.errors();
    }

    PrivateBus bus;
};

TEST_F(DesktopNotifierTest, ShowsEachAlertWithAPlayActionThatOnlyItsServiceCanPress)
{
    FakeNotificationService service(bus);
    ASSERT_TRUE(service.registered);
    DesktopNotifier notifier(bus.address());
    QSignalSpy plays(&notifier, &DesktopNotifier::playRequested);
    QSignalSpy notShown(&notifier, &DesktopNotifier::notShown);

    // Both before the connection is made: the second waits for it too.
    notifier.notify(TrenchWars);
    notifier.notify(Hyperspace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 2; }, 5000));
    const FakeNotificationService::Call& call = service.calls[0];
    EXPECT_EQ(call.appName, u"Zonarium"_s);
    EXPECT_EQ(call.replacesId, 0U);
    EXPECT_EQ(call.appIcon, u"io.github.zonarium.Zonarium"_s);
    EXPECT_EQ(call.summary, u"Trench Wars: 12 players"_s);
    EXPECT_EQ(call.body, QString());
    EXPECT_EQ(call.actions, (QStringList{u"default"_s, u"Play"_s, u"play"_s, u"Play"_s}));
    EXPECT_EQ(call.hints.value(u"desktop-entry"_s).toString(), u"io.github.zonarium.Zonarium"_s);
    EXPECT_EQ(call.timeout, -1);
    EXPECT_EQ(service.calls[1].summary, u"Hyperspace: 1 player"_s);
    ASSERT_EQ(service.ids.size(), 2);
    // The bus passes on each peer's messages in order: once the round trip is back, the ids
    // reach the notifier before anything sent from here on.
    service.flush();

    // Another peer pressing Play on a held id, and the service on an id never given out, or
    // with an action it never offered: all ignored. Once the genuine press below arrives,
    // the others have been seen.
    QDBusConnection hostile = bus.connect("hostile");
    test::sendNotificationSignal(hostile, u"ActionInvoked"_s, {service.ids[0], u"play"_s});
    test::flush(hostile);
    service.invoke(999, u"play"_s);
    service.invoke(service.ids[0], u"other"_s);
    service.invoke(service.ids[1], u"default"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plays.isEmpty(); }, 5000));
    EXPECT_EQ(plays.size(), 1);
    EXPECT_EQ(plays.takeFirst().at(0).value<WatchAlert>(), Hyperspace) << "a click plays too";

    // Played or closed, a notification is done: a repeated press does nothing.
    service.invoke(service.ids[1], u"play"_s);
    service.close(service.ids[0]);
    service.invoke(service.ids[0], u"play"_s);
    notifier.notify(TrenchWars);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.ids.size() == 3; }, 5000));
    service.flush();
    service.invoke(service.ids[2], u"play"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plays.isEmpty(); }, 5000));
    EXPECT_EQ(plays.size(), 1);
    EXPECT_EQ(plays.takeFirst().at(0).value<WatchAlert>(), TrenchWars);
    EXPECT_TRUE(notShown.isEmpty());
    QDBusConnection::disconnectFromBus(hostile.name());
}

TEST_F(DesktopNotifierTest, AnAlertThatCantBeShownComesBack)
{
    const struct
    {
        const char* what;
        bool service;
        FakeNotificationService::Answer answer;
        bool busThere;
    } cases[] = {
        {"an error", true, FakeNotificationService::Answer::Error, true},
        {"no answer in time", true, FakeNotificationService::Answer::Nothing, true},
        {"an answer that is not an id", true, FakeNotificationService::Answer::WrongType, true},
        {"no service", false, {}, true},
        {"no bus", false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<FakeNotificationService> service;
        if (c.service) {
            service.emplace(bus);
            service->answer = c.answer;
        }
        const QString address =
            c.busThere ? bus.address() : u"unix:path=/nonexistent/zonarium-test-bus"_s;
        DesktopNotifier notifier(address, 300);
        QSignalSpy notShown(&notifier, &DesktopNotifier::notShown);
        notifier.notify(TrenchWars);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notShown.isEmpty(); }, 5000));
        EXPECT_EQ(notShown.takeFirst().at(0).value<WatchAlert>(), TrenchWars);
        if (service) {
            EXPECT_EQ(service->calls.size(), 1);
        }
    }
}

} // namespace
