#pragma once

#include <QObject>

class QSocketNotifier;

namespace zonarium {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread, so they close the
// main window like its close box does. install() must run before anything else in main.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    static void install();
    explicit TerminationSignals(QObject* parent = nullptr);

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zonarium
