// One main for every test program: a QApplication exists for the whole run, so GUI tests
// drive real widgets (offscreen) and plain tests may use Qt's event loop.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (ctest's discovery) needs no display at all.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            return RUN_ALL_TESTS();
        }
    }
    // The test settings files hold zones at 10.x addresses: pings stay on this machine.
    if (qgetenv("ZONARIUM_PING").isEmpty()) {
        qputenv("ZONARIUM_PING", "loopback");
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
