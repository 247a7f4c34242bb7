/*
 * Runs a helper program under Wine and exchanges one line with it per request over its standard
 * input and output. The public operations build a request with `join`, pass it through `call`, and
 * decode the words of the reply. `call` starts the process when none is running, and `fail`
 * discards the process when the exchange breaks down, so the following call begins afresh. Unread
 * output is kept in `m_buffer` between calls. Cancelling sets an atomic flag that the waiting loop
 * polls, and it is never cleared, so no new helper starts afterwards.
 */
#include "wine/WineHelperClient.h"

#include "wine/WineHelperFile.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

constexpr int QuitWaitMs = 2000;
// How often a wait for the helper looks whether it was cancelled.
constexpr qint64 CancelCheckMs = 50;

// The words must not be empty, since an empty one would lose its place in the line; `helperHex`
// ensures this by giving `-` for an empty text.
QByteArray join(std::initializer_list<QByteArray> words)
{
    QByteArray line;
    for (const QByteArray& word : words) {
        if (!line.isEmpty()) {
            line += ' ';
        }
        line += word;
    }
    return line;
}

QByteArray windowWord(quint64 window)
{
    return QByteArray::number(window, 16);
}

} // namespace

WineHelperClient::WineHelperClient(WineHelperSettings settings) : m_settings(std::move(settings)) {}

WineHelperClient::~WineHelperClient()
{
    stop();
}

qint64 WineHelperClient::processId() const
{
    return m_process && m_process->state() == QProcess::Running ? m_process->processId() : 0;
}

bool WineHelperClient::start()
{
    if (m_cancelled) {
        return false;
    }
    // Checked before every start: a cache cleaner may have removed the file since the last one.
    const QString helperFile =
        m_settings.helperFile.isEmpty() ? writeWineHelper() : m_settings.helperFile;
    if (helperFile.isEmpty()) {
        return false;
    }
    m_process = std::make_unique<QProcess>();
    // Bytes left over from an earlier helper would otherwise be taken for the new one's first
    // reply.
    m_buffer.clear();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"WINEPREFIX"_s, m_settings.prefix);
    if (m_settings.display.isEmpty()) {
        environment.remove(u"DISPLAY"_s);
    } else {
        environment.insert(u"DISPLAY"_s, m_settings.display);
    }
    // Wine's diagnostics would only fill a pipe nobody reads.
    environment.insert(u"WINEDEBUG"_s, u"-all"_s);
    m_process->setProcessEnvironment(environment);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(m_settings.wineProgram, {helperFile});
    return m_process->waitForStarted(static_cast<int>(m_settings.startTimeout.count()));
}

// Kills and reaps the process before dropping it, waiting at most `QuitWaitMs`. It also works when
// no process was created, as when `start` refuses early.
HelperReply WineHelperClient::fail(qint32 error)
{
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(QuitWaitMs);
        m_process.reset();
    }
    return HelperReply{error, {}};
}

// The one place that waits for the helper: synchronously, up to the call's deadline.
HelperReply WineHelperClient::call(const QByteArray& request)
{
    // One request is one line, whatever the caller passed.
    if (request.contains('\n') || request.contains('\r')) {
        return HelperReply{HelperBadRequest, {}};
    }
    std::chrono::milliseconds allowed = m_settings.replyTimeout;
    // A helper that died since the last call is noticed here, not by the request it would lose.
    if (m_process && m_process->state() == QProcess::Running) {
        // A zero wait lets `QProcess` notice an exit that has already happened and update its
        // state without delaying the call.
        m_process->waitForFinished(0);
    }
    if (!m_process || m_process->state() != QProcess::Running) {
        if (!start()) {
            return fail(HelperGone);
        }
        // The first reply after a start gets both allowances, because Wine may still be loading
        // once its process counts as started. With the defaults this is 5000 + 30000 = 35000 ms,
        // counted after `start` returns.
        allowed += m_settings.startTimeout;
    }
    const QDeadlineTimer deadline(allowed);
    if (m_process->write(request + '\n') != request.size() + 1) {
        return fail(HelperGone);
    }
    qsizetype end = -1;
    // A reply may arrive in pieces, so output is collected until a line feed appears.
    while ((end = m_buffer.indexOf('\n')) < 0) {
        if (m_cancelled) {
            return fail(HelperGone);
        }
        if (deadline.hasExpired()) {
            return fail(HelperTimedOut);
        }
        // With 3000 ms left the wait lasts up to 50 ms, with 20 ms left up to 20 ms. This bounds
        // how late a cancellation is noticed without overrunning the deadline.
        const qint64 slice = qMin(deadline.remainingTime(), CancelCheckMs);
        // A wait that brings no bytes is no failure while the process still runs; the loop simply
        // goes round again.
        if (!m_process->waitForReadyRead(static_cast<int>(slice)) &&
            m_process->state() != QProcess::Running) {
            return fail(HelperGone);
        }
        m_buffer += m_process->readAllStandardOutput();
    }
    const QByteArray line = m_buffer.first(end);
    // Removes the line together with its line feed; bytes after it remain buffered.
    m_buffer.remove(0, end + 1);
    const std::optional<HelperReply> reply = parseHelperReply(line);
    // Out of step with the helper, no later answer could be trusted either.
    return reply ? *reply : fail(HelperInvalidReply);
}

void WineHelperClient::stop()
{
    if (!m_process) {
        return;
    }
    // The polite way out asks for `quit` and closes the input, then kills the helper if it has not
    // ended after 2000 ms. After a cancellation that wait is skipped and the process is killed
    // directly.
    if (m_process->state() == QProcess::Running && !m_cancelled) {
        m_process->write("quit\n");
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(QuitWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(QuitWaitMs);
        }
    } else if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(QuitWaitMs);
    }
    m_process.reset();
}

void WineHelperClient::cancel()
{
    // Touches nothing but the atomic flag, because the `QProcess` belongs to the thread that makes
    // the calls.
    m_cancelled = true;
}

bool WineHelperClient::ping()
{
    return call("ping").ok();
}

quint64 WineHelperClient::findWindow(QByteArrayView className, QByteArrayView title)
{
    const HelperReply reply = call(join({"find", helperHex(className), helperHex(title)}));
    if (!reply.ok() || reply.words.size() != 1) {
        return 0;
    }
    return helperNumber(reply.words.front(), 16).value_or(0);
}

std::optional<QList<quint64>> WineHelperClient::findWindows(QByteArrayView className,
                                                           QByteArrayView title)
{
    const HelperReply reply = call(join({"find-all", helperHex(className), helperHex(title)}));
    if (!reply.ok()) {
        return std::nullopt;
    }
    QList<quint64> windows;
    for (const QByteArray& word : reply.words) {
        const std::optional<quint64> window = helperNumber(word, 16);
        // No match is reported as a reply without words, so a zero handle here is malformed. One
        // bad word discards the whole list instead of returning part of it.
        if (!window || *window == 0) {
            return std::nullopt;
        }
        windows.append(*window);
    }
    return windows;
}

std::optional<quint32> WineHelperClient::extendedStyle(quint64 window)
{
    const HelperReply reply = call(join({"exstyle", windowWord(window)}));
    if (!reply.ok() || reply.words.size() != 1) {
        return std::nullopt;
    }
    const std::optional<quint64> style = helperNumber(reply.words.front(), 16);
    // A style has 32 bits; a larger number is refused so that the cast cannot cut it short.
    if (!style || *style > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    return static_cast<quint32>(*style);
}

bool WineHelperClient::closeWindow(quint64 window)
{
    return call(join({"close", windowWord(window)})).ok();
}

bool WineHelperClient::pressEnter(quint64 window)
{
    return call(join({"enter", windowWord(window)})).ok();
}

qint32 WineHelperClient::queryValue(QByteArrayView keyPath, QByteArrayView valueName, qint32& type,
                                    QByteArray& data)
{
    const HelperReply reply = call(join({"reg-get", helperHex(keyPath), helperHex(valueName)}));
    if (!reply.ok()) {
        return reply.error;
    }
    // The word count is checked before either word is indexed. `type` and `data` are assigned only
    // once both words have decoded.
    const std::optional<quint64> replyType =
        reply.words.size() == 2 ? helperNumber(reply.words[0], 10) : std::nullopt;
    const std::optional<QByteArray> replyData =
        reply.words.size() == 2 ? helperUnhex(reply.words[1]) : std::nullopt;
    if (!replyType || *replyType > 0x7FFFFFFF || !replyData) {
        return HelperInvalidReply;
    }
    type = static_cast<qint32>(*replyType);
    data = *replyData;
    return 0;
}

qint32 WineHelperClient::setValue(QByteArrayView keyPath, QByteArrayView valueName, qint32 type,
                                  QByteArrayView data)
{
    // The unsigned cast keeps a minus sign out of the request: -1 would travel as 4294967295.
    return call(join({"reg-set", helperHex(keyPath), helperHex(valueName),
                      QByteArray::number(static_cast<quint32>(type)), helperHex(data)}))
        .error;
}

qint32 WineHelperClient::createKey(QByteArrayView keyPath)
{
    return call(join({"reg-create", helperHex(keyPath)})).error;
}

} // namespace zonarium
