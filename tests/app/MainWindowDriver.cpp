/*
 * Finds the main window's controls and menu entries by object name, acts on them as a user would,
 * and turns what the window shows into plain strings and lists. Choosing an entry first signals
 * that its menus are opening, so their rules can enable or disable it, and then triggers it only
 * if it is enabled. Answers to boxes are set up before the action that opens one, since a modal
 * box holds that action until it closes.
 */
#include "MainWindowDriver.h"

#include "app/StatusLogView.h"
#include "app/ZoneListView.h"
#include "dialogs/InputDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zonarium::test {

namespace {

// The texts of the rows 0 to count - 1, as textAt gives them.
template <typename TextAt> QStringList texts(int count, TextAt textAt)
{
    QStringList result;
    for (int i = 0; i < count; ++i) {
        result << textAt(i);
    }
    return result;
}

} // namespace

MainWindowDriver::MainWindowDriver(MainWindow& window, TestPlatform& fakes)
    : m_window(window), m_fakes(fakes)
{
}

QAction* MainWindowDriver::action(const char* name, int position) const
{
    const QList<QAction*> entries = m_window.findChildren<QAction*>(QString::fromLatin1(name));
    // A name with no entries gives an empty list, so even the default position 0 throws here
    // instead of indexing out of range.
    if (position < 0 || position >= entries.size()) {
        throw std::logic_error(std::string("the main window has no entry ") + name + " at " +
                               std::to_string(position));
    }
    return entries[position];
}

void MainWindowDriver::trigger(const char* name, int position)
{
    QAction* entry = action(name, position);
    // An action can be attached to toolbars and other widgets as well, so only the menus among its
    // holders are signalled. Directly connected slots finish inside the emit, before the enabled
    // check below.
    for (QObject* holder : entry->associatedObjects()) {
        if (auto* owner = qobject_cast<QMenu*>(holder)) {
            Q_EMIT owner->aboutToShow();
        }
    }
    triggerWithoutOpening(name, position);
}

void MainWindowDriver::triggerWithoutOpening(const char* name, int position)
{
    QAction* entry = action(name, position);
    // Qt ignores a trigger on a disabled action without a word, so the test would carry on as if
    // the entry had run.
    if (!entry->isEnabled()) {
        ADD_FAILURE() << "the entry " << name << " is disabled";
        return;
    }
    entry->trigger();
}

void MainWindowDriver::openMenu(const char* name)
{
    // Unlike exec, popup returns at once, so the test goes on with the menu still open.
    menu(name)->popup(m_window.mapToGlobal(QPoint(10, 10)));
}

void MainWindowDriver::closeMenu(const char* name)
{
    menu(name)->hide();
}

void MainWindowDriver::tick(const char* timerName)
{
    // What the event loop does when the time is up, without waiting for it.
    QMetaObject::invokeMethod(timer(timerName), "timeout", Qt::DirectConnection);
}

void MainWindowDriver::select(int line)
{
    zoneList()->setListIndex(line);
}

void MainWindowDriver::answerMessageBox(MsgResult answer)
{
    m_fakes.messageBoxes->setNextAnswer(answer);
}

const std::vector<MsgBoxRequest>& MainWindowDriver::askedMessageBoxes() const
{
    return m_fakes.messageBoxes->asked();
}

void MainWindowDriver::answerInputBox(std::function<void(InputDialog&)> act)
{
    // Runs in the box's own event loop, once it is up and waiting.
    QTimer::singleShot(0, [this, act = std::move(act)] {
        // The box is looked up when the timer fires, not when the answer is set up. The callback
        // holds this driver, which must still exist by then.
        auto* box = qobject_cast<InputDialog*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no input box was open to answer";
            return;
        }
        // Read before act runs, because act may close the box.
        m_lastInputBox = {box->windowTitle(), control<QLabel>(*box, "messageLabel")->text()};
        act(*box);
    });
}

void MainWindowDriver::answerInputBox(const QString& typed, bool ok)
{
    answerInputBox([typed, ok](InputDialog& box) {
        control<QLineEdit>(box, "inputEdit")->setText(typed);
        control<QPushButton>(box, ok ? "okButton" : "cancelButton")->click();
    });
}

void MainWindowDriver::answerNumberBox(const QString& typed, bool ok)
{
    answerInputBox([typed, ok](InputDialog& box) {
        auto* number = control<QSpinBox>(box, "numberBox");
        // Clearing first makes the typed digits replace the number: 5 typed over 60 gives 5, not a
        // mix of both. Real key events go through the spin box's validation, which setValue would
        // bypass.
        number->selectAll();
        QTest::keyClick(number, Qt::Key_Delete);
        QTest::keyClicks(number, typed);
        control<QPushButton>(box, ok ? "okButton" : "cancelButton")->click();
    });
}

QStringList MainWindowDriver::names() const
{
    const ZoneTable& zones = m_window.zones();
    return texts(zones.count(), [&zones](int i) { return zones.at(i).name; });
}

QStringList MainWindowDriver::listLines() const
{
    const QAbstractItemModel* model = zoneList()->model();
    // data() without a role asks for the display text, so values the model keeps under other roles
    // stay out of these lines.
    return texts(model->rowCount(),
                 [model](int i) { return model->index(i, 0).data().toString(); });
}

QPoint MainWindowDriver::lineCenter(int line) const
{
    const ZoneListView* list = zoneList();
    // The point is in the viewport's coordinates, so mouse events aimed at it go to viewport(),
    // not to the list itself.
    return list->visualRect(list->model()->index(line, 0)).center();
}

QWidget* MainWindowDriver::viewport() const
{
    return zoneList()->viewport();
}

QStringList MainWindowDriver::statusLines() const
{
    const StatusLogView* log = statusLog();
    return texts(log->count(), [log](int i) { return log->text(i); });
}

QStringList MainWindowDriver::servers() const
{
    const QComboBox* box = directoryServerBox();
    return texts(box->count(), [box](int i) { return box->itemText(i); });
}

QString MainWindowDriver::caption() const
{
    return m_window.windowTitle();
}

QString MainWindowDriver::comment() const
{
    return commentPane()->toPlainText();
}

} // namespace zonarium::test
