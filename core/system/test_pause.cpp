/*
 * Holds the process at the step named in the environment by making a flag file and polling until
 * it is gone. One hold per process.
 */
#include "core/system/test_pause.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/system/stop_request.h"

namespace zarbel::system {

namespace {
bool g_paused = false;
}  // namespace

void PauseForTests(const char* step) {
    const char* setting = std::getenv("ZARBEL_TEST_PAUSE");
    if (setting == nullptr || g_paused) return;
    const std::size_t length = std::strlen(step);
    // The colon check keeps "wri" from matching "write:file". Equal first characters also mean the
    // setting is at least that long, so the index stays inside it.
    if (std::strncmp(setting, step, length) != 0 || setting[length] != ':') return;
    g_paused = true;
    const char* flag = setting + length + 1;
    if (std::FILE* made = std::fopen(flag, "wb")) std::fclose(made);
    // Bounded all the same: a test that never lets go must not hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!StopRequested() && std::chrono::steady_clock::now() < deadline) {
        std::FILE* still = std::fopen(flag, "rb");
        if (still == nullptr) return;
        std::fclose(still);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace zarbel::system
