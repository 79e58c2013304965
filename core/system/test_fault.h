#pragma once
// Steps of the writers that the tests can make fail, so that every failure
// path runs the same way each time. Switched on only by the variable
// ZARBEL_TEST_FAULT="step:error[,step:error...]", which nothing but the
// tests sets: the first time a writer gets to a named step, the step fails
// with that error (an errno name such as EIO or ENOSPC, or a number: a
// Windows error code there) as the system's call would.

namespace zarbel::system {

// The error the named step is to fail with this once, 0 to run it. Each
// entry of the setting fails one time; a different setting arms them again.
int FaultForTests(const char* step);

}  // namespace zarbel::system
