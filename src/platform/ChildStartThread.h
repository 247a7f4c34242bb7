#pragma once

#include <functional>

namespace zonarium {

// Every other program is started from this thread, and the helper's thread is made from it.
// The priority switch never renices it, so a child begins at the nice value the program
// started with, whatever the program's own priority is at the time: a game launched while the
// program sits at Idle must not start at Idle, which a normal user could not undo.
namespace ChildStartThread {

// Runs work on the thread and waits for it. The thread is made at the first call, so the
// program calls this once at start-up, before any priority changes.
void run(const std::function<void()>& work);

} // namespace ChildStartThread

} // namespace zonarium
