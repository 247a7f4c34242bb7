/*
 * Carries termination signals from the handler into Qt's event loop over a socket pair shared by
 * the whole process. The handler writes the signal number as one byte to end 0; a notifier on end
 * 1 calls readSignal, which emits it.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zonarium {

namespace {

int g_signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    // Only async-signal-safe work here: the GUI thread reads the byte.
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

void TerminationSignals::install()
{
    if (g_signalPipe[0] != -1) {
        return;
    }
    // Without the pair no handler is installed, so the signals keep the action they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        return;
    }
    ::fcntl(g_signalPipe[0], F_SETFL, O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signalNumber, &action, nullptr);
    }
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    install();
    if (g_signalPipe[1] == -1) {
        return;
    }
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    // One byte is one signal; further bytes keep the socket readable, so the notifier fires again.
    if (::read(g_signalPipe[1], &byte, 1) == 1) {
        Q_EMIT received(static_cast<unsigned char>(byte));
    }
}

} // namespace zonarium
