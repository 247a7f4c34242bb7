#pragma once

#include "directory/DownloadController.h"

#include <QObject>
#include <QPalette>
#include <QString>

#include <array>
#include <optional>

class QWidget;

namespace zonarium {

class MessageBoxes;
struct MainWindowUi;
struct ProgramOptions;

// The download row of the main window at work: the directory-server box, the download button
// that springs back and shows the download's stage in its caption and colour, the automatic
// download's button, menu entry and timer, and the two times asked for in the Options menu.
// It drives the controller with the server, port and times as the controls and options hold
// them at that moment.
class DownloadControls final : public QObject
{
    Q_OBJECT

public:
    // window: what the busy pointer and the times' boxes belong to.
    DownloadControls(DownloadController& download, ProgramOptions& options,
                     MessageBoxes& messageBoxes, MainWindowUi& ui, QWidget* window);
    ~DownloadControls() override;
    DownloadControls(const DownloadControls&) = delete;
    DownloadControls& operator=(const DownloadControls&) = delete;

    // F5, Edit > Download and Enter on the button: starts a download, or stops the one running.
    void press();
    // The auto download entry was checked or unchecked by the settings: the button and the
    // timer follow it.
    void autoDownloadChanged();
    void askDownloadTime();
    void askDownloadPauseTime();
    DownloadColor color() const { return m_color; }

protected:
    // Enter on the download button presses it, on the automatic download's switches it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonToggled();
    void autoDownloadTick();
    DownloadSettings settings() const;
    // Asks for a number of seconds from 0 to 255; nothing after Cancel or a refused answer
    // (said in a message box).
    std::optional<quint8> askForSeconds(const QString& title, const QString& message,
                                        quint8 current);
    // A server that answered is kept in the box's list, unless it is there already (any case).
    void rememberServer();
    void setColor(DownloadColor color);
    void setBusyPointer(bool busy);

    DownloadController& m_download;
    ProgramOptions& m_options;
    MessageBoxes& m_messageBoxes;
    MainWindowUi& m_ui;
    QWidget* m_window;
    DownloadColor m_color = DownloadColor::Normal;
    std::array<std::optional<QPalette>, 4> m_palettes;
    bool m_busy = false;
};

} // namespace zonarium
