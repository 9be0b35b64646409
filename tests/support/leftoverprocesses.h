#pragma once
// No test may leave a process running after it: every process a test program starts, directly or
// through a daemon that detaches (Rserve, a database server), inherits a marker of this test
// process in its environment, and the name of the test that was running when it started. At the
// end of the program those still running are named, ended and make the run fail.

namespace vornaTest {

// Sets the marker and registers the listener that keeps the test's name current; call once,
// before any thread starts and after InitGoogleTest.
void markChildProcesses();

// Waits a moment for the marked processes to end by themselves (a server told to stop takes a
// little while), then names each one still running on standard error and ends it (SIGTERM, then
// SIGKILL). True when none was left.
bool endLeftoverProcesses();

} // namespace vornaTest
