#pragma once

namespace zonarium {

// Threads that start other programs keep the nice value the program started with: a child
// begins at the nice value of the thread that forked it, so the game, the helper and
// xdg-open must not inherit a class the switch gave the program. Safe from any thread.

// Registers the calling thread; it should do so before the program's class first changes.
void keepNiceOfThisThread();
// The thread ends: forget it, so that its id, once reused, is changed again.
void releaseNiceOfThisThread();
bool isKeptNiceThread(long threadId);

} // namespace zonarium
