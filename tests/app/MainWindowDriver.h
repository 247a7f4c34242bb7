#pragma once

#include "support/DialogDriver.h"
#include "support/TestPlatform.h"

#include "app/StatusLogView.h"
#include "app/ZoneListView.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zonarium {
class InputDialog;
} // namespace zonarium

namespace zonarium::test {

// Drives the main window as a person would, reaching it only through object names and its
// small public surface: a test keeps working however the window arranges its members.
class MainWindowDriver final
{
public:
    MainWindowDriver(MainWindow& window, TestPlatform& fakes);

    // The window's object of that name and type at any depth, or null.
    template <typename T> T* find(const char* name) const
    {
        return m_window.findChild<T*>(QString::fromLatin1(name));
    }
    // The same, but a missing object ends the test with a message that names it.
    template <typename T> T* control(const char* name) const { return control<T>(m_window, name); }
    // A control of another of the program's windows (a dialog the window opened), found the
    // same way inside it.
    template <typename T> static T* control(const QObject& owner, const char* name)
    {
        return FindControl<T>(owner, name);
    }

    QComboBox* directoryServerBox() const { return control<QComboBox>("directoryServerBox"); }
    QPushButton* downloadButton() const { return control<QPushButton>("downloadButton"); }
    QPushButton* autoDownloadButton() const { return control<QPushButton>("autoDownloadButton"); }
    ZoneListView* zoneList() const { return control<ZoneListView>("zoneList"); }
    QLineEdit* findEdit() const { return control<QLineEdit>("findEdit"); }
    QPlainTextEdit* commentPane() const { return control<QPlainTextEdit>("commentPane"); }
    StatusLogView* statusLog() const { return control<StatusLogView>("statusLog"); }
    QTimer* timer(const char* name) const { return control<QTimer>(name); }
    QMenu* menu(const char* name) const { return control<QMenu>(name); }
    // Entries that share a name (the three launch entries) are told apart by position.
    QAction* action(const char* name, int position = 0) const;

    // Runs the rules of the entry's menu as its opening does, then chooses the entry; a
    // disabled entry fails the test.
    void trigger(const char* name, int position = 0);
    // Chooses the entry as it stands, as its shortcut would, after an earlier opening of its
    // menu enabled it.
    void triggerWithoutOpening(const char* name, int position = 0);
    // Pops the menu up over the window; its rules run as it opens.
    void openMenu(const char* name);
    void closeMenu(const char* name);
    // Lets the timer run out once.
    void tick(const char* timerName);
    void select(int line);

    // Answers the next message box; what was asked is kept in order.
    void answerMessageBox(MsgResult answer);
    const std::vector<MsgBoxRequest>& askedMessageBoxes() const;
    // Acts on the next input box as a person would (types, presses OK or Cancel); the test
    // fails if no input box opens. What the box asked is kept.
    void answerInputBox(std::function<void(InputDialog&)> act);
    // Types text over what the next input box shows, then presses OK or Cancel.
    void answerInputBox(const QString& typed, bool ok = true);
    // Types into the next number box as a person would, over what it shows (keys the box's
    // range refuses are lost), then presses OK or Cancel.
    void answerNumberBox(const QString& typed, bool ok = true);
    struct InputBoxSeen
    {
        QString title;
        QString message;
    };
    const InputBoxSeen& lastInputBox() const { return m_lastInputBox; }

    QStringList names() const;
    QStringList listLines() const;
    QPoint lineCenter(int line) const;
    QWidget* viewport() const;
    QStringList statusLines() const;
    QStringList servers() const;
    QString caption() const;
    QString comment() const;

private:
    MainWindow& m_window;
    TestPlatform& m_fakes;
    InputBoxSeen m_lastInputBox;
};

} // namespace zonarium::test
