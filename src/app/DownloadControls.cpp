/*
 * Joins the download button, the automatic download button and its menu entry to the download
 * controller, in both directions. A click, Enter, press() and the automatic timer all end in
 * checking the download button, whose toggled signal hands the current settings to the controller.
 * The controller answers with signals that change the button's caption and colour, the mouse
 * pointer and the list of directory servers. Settings are collected anew at each press and tick,
 * so changed times or another server count from the next one on.
 */
#include "app/DownloadControls.h"

#include "app/MainWindowUi.h"
#include "app/TextContrast.h"
#include "dialogs/InputDialog.h"
#include "settings/AppSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zonarium {

// The controller, options, message boxes and widgets are held by reference and must outlive their
// use here; the window, as parent, deletes this object.
DownloadControls::DownloadControls(DownloadController& download, ProgramOptions& options,
                                   MessageBoxes& messageBoxes, MainWindowUi& ui, QWidget* window)
    : QObject(window), m_download(download), m_options(options), m_messageBoxes(messageBoxes),
      m_ui(ui), m_window(window)
{
    connect(&m_download, &DownloadController::colorChanged, this, &DownloadControls::setColor);
    connect(&m_download, &DownloadController::captionChanged, this,
            [this](const QString& caption) { m_ui.downloadButton->setText(caption); });
    connect(&m_download, &DownloadController::busyChanged, this, &DownloadControls::setBusyPointer);
    connect(&m_download, &DownloadController::serverAnswered, this,
            &DownloadControls::rememberServer);
    connect(&m_download.autoDownloadTimer(), &QTimer::timeout, this,
            &DownloadControls::autoDownloadTick);
    connect(m_ui.downloadButton, &QPushButton::toggled, this, &DownloadControls::buttonToggled);
    // setChecked on the menu entry emits toggled but not triggered, so this does not run
    // autoDownloadChanged and the two controls cannot chase each other.
    connect(m_ui.autoDownloadButton, &QPushButton::toggled, this, [this] {
        m_ui.actionAutoDownload->setChecked(m_ui.autoDownloadButton->isChecked());
        m_download.setAutoDownload(m_ui.actionAutoDownload->isChecked());
    });
    // A checkable entry has already inverted its check mark when it triggers.
    connect(m_ui.actionAutoDownload, &QAction::triggered, this,
            &DownloadControls::autoDownloadChanged);
    // As event filter this object sees key presses before the buttons do.
    m_ui.downloadButton->installEventFilter(this);
    m_ui.autoDownloadButton->installEventFilter(this);
}

DownloadControls::~DownloadControls()
{
    // The override pointer belongs to the whole application and would stay busy if this object
    // went away during a download.
    setBusyPointer(false);
}

void DownloadControls::press()
{
    // At rest the button is unchecked, so checking it is a change and emits toggled, just as a
    // click does.
    m_ui.downloadButton->setChecked(true);
}

void DownloadControls::autoDownloadChanged()
{
    // When this changes the button, its toggled handler has already told the controller; the call
    // below then repeats the same value, and also covers a button that was already in step.
    m_ui.autoDownloadButton->setChecked(m_ui.actionAutoDownload->isChecked());
    m_download.setAutoDownload(m_ui.actionAutoDownload->isChecked());
}

void DownloadControls::askDownloadTime()
{
    // A refused or cancelled entry gives no value, and the old time stays.
    if (const std::optional<quint8> seconds = askForSeconds(
            u"Download Time"_s,
            u"Enter time (in seconds) to wait for auto download to be completed, after "
            u"which download would restart:\n(Default is 10)"_s,
            m_options.downloadTime)) {
        m_options.downloadTime = *seconds;
    }
}

void DownloadControls::askDownloadPauseTime()
{
    if (const std::optional<quint8> seconds = askForSeconds(
            u"Download Pause Time"_s,
            u"Enter time (in seconds) to wait between auto downloads:\n(Default is 3)"_s,
            m_options.downloadPauseTime)) {
        m_options.downloadPauseTime = *seconds;
    }
}

void DownloadControls::buttonToggled()
{
    // The button springs back at once; the controller knows whether to start or stop.
    if (!m_ui.downloadButton->isChecked()) {
        return;
    }
    // Unchecking emits toggled again and re-enters this method, which returns at the check above.
    // It comes before the controller is called, so that the next press is a change again.
    m_ui.downloadButton->setChecked(false);
    m_download.press(settings());
}

void DownloadControls::autoDownloadTick()
{
    // When the controller says a download is due, it starts by the same path as a click.
    if (m_download.tick(settings())) {
        m_ui.downloadButton->setChecked(true);
    }
}

DownloadSettings DownloadControls::settings() const
{
    return {m_ui.directoryServerBox->currentText(), m_options.directoryPort, m_options.downloadTime,
            m_options.downloadPauseTime};
}

std::optional<quint8> DownloadControls::askForSeconds(const QString& title, const QString& message,
                                                      quint8 current)
{
    // The box takes only 0 to 255, yet can be left empty: that is refused instead of
    // silently becoming 0.
    const std::optional<int> seconds = InputDialog::getWholeNumber(
        m_window,
        {title, message, current, 0, 255, title + u": enter a number of seconds from 0 to 255."_s},
        m_messageBoxes);
    // No value means the caller keeps its setting, which differs from an entered 0.
    if (!seconds) {
        return std::nullopt;
    }
    // The dialog was given the limits 0 and 255, so the cast loses nothing.
    return static_cast<quint8>(*seconds);
}

void DownloadControls::rememberServer()
{
    const QString name = m_ui.directoryServerBox->currentText();
    // MatchFixedString ignores letter case, so a name that differs from a listed one only in case
    // is not added again.
    if (m_ui.directoryServerBox->findText(name, Qt::MatchFixedString) < 0) {
        m_ui.directoryServerBox->addItem(name);
        // The new entry is the last: in a list that grew from 3 to 4 entries it has index 3.
        m_ui.directoryServerBox->setCurrentIndex(m_ui.directoryServerBox->count() - 1);
    }
}

void DownloadControls::setColor(DownloadColor color)
{
    m_color = color;
    // One palette per colour, made once: every new palette has a new cache key, and the style
    // would keep another cached picture of the button for each download for ever.
    std::optional<QPalette>& made = m_palettes[static_cast<std::size_t>(color)];
    if (!made) {
        QPalette palette = m_ui.downloadButton->palette();
        // The button's own palette may still carry the colour of an earlier state, so the normal
        // text colour and the background come from the application's palette for this widget.
        const QPalette standard = QApplication::palette(m_ui.downloadButton);
        switch (color) {
        case DownloadColor::Normal:
            palette.setColor(QPalette::ButtonText, standard.color(QPalette::ButtonText));
            break;
        case DownloadColor::Yellow:
            palette.setColor(QPalette::ButtonText,
                             readableOn(QColor(255, 255, 0), standard.color(QPalette::Button)));
            break;
        case DownloadColor::Green:
            palette.setColor(QPalette::ButtonText,
                             readableOn(QColor(0, 255, 0), standard.color(QPalette::Button)));
            break;
        case DownloadColor::Red:
            palette.setColor(QPalette::ButtonText,
                             readableOn(QColor(255, 0, 0), standard.color(QPalette::Button)));
            break;
        }
        // Every colour set on its own, so the widget takes the palette as it is instead of
        // resolving it into a new one at each change.
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = static_cast<QPalette::ColorGroup>(group);
                const auto r = static_cast<QPalette::ColorRole>(role);
                // Writing a role's own colour back changes no colour, but marks the role as set
                // explicitly.
                palette.setColor(g, r, palette.color(g, r));
            }
        }
        made = palette;
    }
    m_ui.downloadButton->setPalette(*made);
}

void DownloadControls::setBusyPointer(bool busy)
{
    // Override pointers are stacked, so each one set needs exactly one restore. Reports of busy,
    // busy, idle thus set one and restore one, and an idle report with nothing set leaves pointers
    // set elsewhere alone.
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

bool DownloadControls::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == m_ui.downloadButton || watched == m_ui.autoDownloadButton)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the number pad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter presses the download button, and switches automatic download.
            if (watched == m_ui.downloadButton) {
                m_ui.downloadButton->setChecked(true);
            } else {
                m_ui.autoDownloadButton->setChecked(!m_ui.autoDownloadButton->isChecked());
            }
            // The press is used up here, so neither the button nor a parent widget handles it a
            // second time.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zonarium
