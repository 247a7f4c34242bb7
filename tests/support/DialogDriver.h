#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace zonarium::test {

// The control of that name and type inside owner (a window or dialog), at any depth. A name
// that is not there ends the test with a message naming it, so a renamed control shows as
// such and not as a crash.
template <typename T> T* FindControl(const QObject& owner, const char* name)
{
    if (T* found = owner.findChild<T*>(QString::fromLatin1(name))) {
        return found;
    }
    throw std::logic_error(std::string("the window ") + qPrintable(owner.objectName()) + " has no " +
                           T::staticMetaObject.className() + " named " + name);
}

// Drives one of the program's dialogs or small windows as a person would, through the object
// names of its controls only: its members stay private, and a test keeps working however the
// dialog arranges them.
class DialogDriver final
{
public:
    explicit DialogDriver(QWidget& dialog) : m_dialog(dialog) {}

    QWidget& widget() const { return m_dialog; }
    template <typename T> T* control(const char* name) const { return FindControl<T>(m_dialog, name); }
    // Clicks the button of that name; a disabled button fails the test, as it could not be
    // pressed.
    void click(const char* name) const
    {
        QAbstractButton* button = control<QAbstractButton>(name);
        if (!button->isEnabled()) {
            throw std::logic_error(std::string("the button ") + name + " of " +
                                   qPrintable(m_dialog.objectName()) + " is disabled");
        }
        button->click();
    }

    // The visible top-level window of type T (the modal dialog a call has just opened), or null.
    template <typename T> static T* shown()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Runs call, which opens a modal dialog of type T, and hands the dialog to act once its
    // own event loop is up and waiting; act is expected to end it. No such dialog, one left
    // open (closed then, so that the test goes on) or one that outlives the call fails the test.
    template <typename T>
    static void answer(const std::function<void()>& call, const std::function<void(T&)>& act)
    {
        const char* type = T::staticMetaObject.className();
        QPointer<T> seen;
        QTimer::singleShot(0, [&] {
            T* dialog = shown<T>();
            if (dialog == nullptr) {
                ADD_FAILURE() << "no " << type << " is shown";
                return;
            }
            seen = dialog;
            EXPECT_EQ(QApplication::activeModalWidget(), dialog);
            act(*dialog);
            // A failed check inside act must not leave the test stuck in the modal loop.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the " << type << " is still open";
                dialog->reject();
            }
        });
        call();
        EXPECT_TRUE(seen.isNull()) << "the " << type << " outlived the call";
    }

private:
    QWidget& m_dialog;
};

} // namespace zonarium::test
