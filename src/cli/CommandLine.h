#pragma once

#include <QStringList>

namespace zonarium {

// Whether the program was started with arguments, which select a command-line mode instead
// of the window.
bool wantsCommandLine(int argc);

// Runs the command line's arguments (the program's name first) on the QCoreApplication that
// exists already, and gives the exit status: 0 done, 1 failed, 2 the arguments were wrong.
int runCommandLine(const QStringList& arguments);

} // namespace zonarium
