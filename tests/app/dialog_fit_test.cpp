// Every dialog and small window the main window opens shows all its controls and one-line
// texts whole, at the desktop's font and at a much larger one (and, run again, at scale 2).
#include "MainWindowFixture.h"

#include "support/LayoutChecks.h"

#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace zonarium;
using zonarium::test::LargerFont;
using zonarium::test::layoutFaults;

namespace {

class DialogFit : public zonarium::test::MainWindowFixture
{
protected:
    bool startsAtOnce() const override { return false; }

    // Opens the window through its menu entry, as the player does, and names what it cuts off.
    QStringList faultsOf(const char* entry, bool modal)
    {
        QStringList faults;
        const auto check = [&faults](QWidget& opened) {
            faults = layoutFaults(opened);
            opened.close();
        };
        if (modal) {
            QTimer::singleShot(0, [&] {
                if (QWidget* opened = QApplication::activeModalWidget()) {
                    check(*opened);
                } else {
                    faults << u"nothing opened"_s;
                }
            });
            driver().trigger(entry);
            return faults;
        }
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        driver().trigger(entry);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!before.contains(widget) && widget->isVisible()) {
                check(*widget);
                return faults;
            }
        }
        return {u"nothing opened"_s};
    }
};

const struct
{
    const char* entry;
    bool modal;
} Windows[] = {
    {"actionEditZone", true},          {"actionAddCustomZone", true},
    {"actionHateList", true},          {"actionDownloadTime", true},
    {"actionPriorityChanger", true},   {"actionPasswordList", false},
    {"actionChatChannelsList", false}, {"actionFileComment", false},
    {"actionWatchZone", true},
};

} // namespace

TEST_F(DialogFit, EveryWindowShowsItsControlsAndTextsWholeAtAnyFontSize)
{
    for (const double factor : {1.0, 1.6}) {
        // Windows take the application's font when they are made, so each is made anew.
        const LargerFont font(factor);
        startWindow();
        addZones({u"A zone with a long name"_s});
        driver().select(0);
        for (const auto& w : Windows) {
            const QStringList faults = faultsOf(w.entry, w.modal);
            EXPECT_TRUE(faults.isEmpty()) << w.entry << " at font x" << factor << ":\n"
                                          << faults.join(u'\n').toStdString();
        }
    }
}
