#pragma once
// A point where a writer can be held for the tests, so that a race between
// two writers runs the same way each time. Switched on only by the variable
// ZARBEL_TEST_PAUSE="step:file", which nothing but the tests sets: at that
// step the writer makes the file and waits until the file is gone again.

namespace zarbel::system {

// Holds the process at the named step, the first time it gets there. A stop
// request ends the wait.
void PauseForTests(const char* step);

}  // namespace zarbel::system
