#pragma once

namespace zonarium::test {

// Root passes every file permission check, so a test of an unreadable or unwritable file
// proves nothing as root (as in CI). As root with those powers, this runs the calling test
// again in a child process without them (setpriv drops CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH), records a failure unless the child ran the test and it passed, and
// returns true: the caller then returns at once. Otherwise it returns false and the caller
// runs its body here.
bool RanWithoutRootFileAccess();

// The same for a raised priority: with CAP_SYS_NICE, or a nice limit that lets this process
// go below nice 0, the calling test runs again in a child without either (setpriv drops
// CAP_SYS_NICE, prlimit sets RLIMIT_NICE to 0) and this returns true.
bool RanWithoutPriorityPrivilege();

// For a test that must choose the id of the next process it starts (a reused id): outside a
// pid namespace of its own, the calling test runs again in a child in a new user and pid
// namespace (unshare), where nothing else starts processes and /proc/sys/kernel/ns_last_pid
// is the test's to set, and this returns true.
bool RanInOwnPidNamespace();

} // namespace zonarium::test
