#pragma once

namespace zonarium {

// Threads that start other programs keep the nice value the program started with: a child
// begins at the nice value of the thread that forked it.
void keepNiceOfThisThread();
void releaseNiceOfThisThread();
bool isKeptNiceThread(long threadId);

} // namespace zonarium
