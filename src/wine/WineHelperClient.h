#pragma once

#include "wine/HelperProtocol.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

class QProcess;

namespace zonarium {

// The game's main window as FindWindowA sees it.
inline constexpr char GameWindowClass[] = "subspaceclass";
inline constexpr char GameWindowTitle[] = "subspace(tm) v1.35";
// Its extended style gains WS_EX_TOPMOST when it leaves its menus for the full screen.
inline constexpr quint32 WindowExTopmost = 0x8;

struct WineHelperSettings
{
    QString helperFile; // the .exe; empty: the one carried inside, checked before every start
    QString prefix;     // WINEPREFIX of the game
    QString display;    // the program's own DISPLAY; the helper must share the game's
    QString wineProgram = QStringLiteral("wine");
    // A first start may have to start a Wine server; after that, answers are quick.
    std::chrono::milliseconds startTimeout{30000};
    std::chrono::milliseconds replyTimeout{5000};
};

// Talks to one helper process under Wine, started at the first call and kept running. A call
// that the helper cannot answer (it would not start, it died, it did not answer in time, or
// answered nonsense) fails with HelperGone, HelperTimedOut or HelperInvalidReply, and the
// helper is ended, so the next call starts a new one.
class WineHelperClient final
{
public:
    explicit WineHelperClient(WineHelperSettings settings);
    ~WineHelperClient();
    WineHelperClient(const WineHelperClient&) = delete;
    WineHelperClient& operator=(const WineHelperClient&) = delete;

    // One request line (without its line feed) and the helper's reply.
    HelperReply call(const QByteArray& request);

    bool ping();
    // The window of this class and title; 0 when there is none or the helper failed.
    quint64 findWindow(QByteArrayView className, QByteArrayView title);
    // Every window of this class and title; none when the helper failed.
    std::optional<QList<quint64>> findWindows(QByteArrayView className, QByteArrayView title);
    std::optional<quint32> extendedStyle(quint64 window);
    bool closeWindow(quint64 window);
    bool pressEnter(quint64 window);

    // HKEY_CURRENT_USER through the registry functions; key and name as the ANSI functions take
    // them. Both give 0 or a Windows error number.
    qint32 queryValue(QByteArrayView keyPath, QByteArrayView valueName, qint32& type,
                      QByteArray& data);
    qint32 setValue(QByteArrayView keyPath, QByteArrayView valueName, qint32 type,
                    QByteArrayView data);
    qint32 createKey(QByteArrayView keyPath);

    // The Unix process of the running helper, 0 when none runs.
    qint64 processId() const;
    // Asks the helper to end, and ends it if it does not.
    void stop();
    // From any thread: the call under way and every later one fail at once, and the helper is
    // ended without waiting for it, so that the program can exit while Wine hangs.
    void cancel();
    bool cancelled() const { return m_cancelled.load(); }

private:
    bool start();
    HelperReply fail(qint32 error);

    WineHelperSettings m_settings;
    std::atomic_bool m_cancelled = false;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_buffer;
};

} // namespace zonarium
