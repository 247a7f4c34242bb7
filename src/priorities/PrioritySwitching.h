#pragma once

#include "priorities/PriorityChoice.h"
#include "priorities/PrioritySwitcher.h"

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace zonarium {

class Clock;
class ProcessPriorities;

// The priorities feature: while switched on, a timer ("priorityTimer") looks at the game's
// window once a second, and the game and this program get the classes chosen for in a zone
// or out of one as the game enters and leaves a zone. The first refusal of a class in a run
// becomes a status line; later ones are not said again.
class PrioritySwitching final : public QObject
{
    Q_OBJECT

public:
    // requestWindowStyle asks for the style of the game's window, as PrioritySwitcher says.
    PrioritySwitching(ProcessPriorities& processes, const Clock& clock,
                      std::function<void(PrioritySwitcher::StyleReply)> requestWindowStyle,
                      QObject* parent = nullptr);

    // Takes the four classes and the switch. Switching off leaves every process at the class
    // it has now; nothing is restored.
    void apply(const PriorityChoice& choice);
    // A class the system refused, here or in the priority changer window.
    void reportRefusal(const QString& reason);

Q_SIGNALS:
    void statusLine(const QString& line);

private:
    void tick();

    PrioritySwitcher m_switcher;
    PriorityChoice m_choice;
    QTimer* m_timer = nullptr;
    bool m_refusalReported = false;
};

} // namespace zonarium
