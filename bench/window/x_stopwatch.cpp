// Times a program from outside, on an X server with a tray host and no
// window manager, as a person would see it:
//
//   zarbel_x_stopwatch start TITLE PROGRAM [ARGS...]
//       prints the milliseconds from the start to the window TITLE mapped
//   zarbel_x_stopwatch click TITLE PROGRAM [ARGS...]
//       starts the program, waits for its icon to dock and two seconds more
//       (ZARBEL_STOPWATCH_SETTLE milliseconds, if set),
//       clicks the icon (XTest), and prints: <resident KiB idle>
//       <milliseconds from the click to the window TITLE mapped>
//       <resident KiB half a second after>
//   zarbel_x_stopwatch idle - PROGRAM [ARGS...]
//       prints the resident KiB two seconds after the icon docked
//
// The program ends with SIGTERM afterwards. Fails after 60 s without the
// awaited event. For profiling, ZARBEL_STOPWATCH_BEFORE and _AFTER name
// shell commands run just before the click and once the window is mapped
// (after the start in "start"),
// with the program's process id in ZARBEL_STOPWATCH_PID (for instance
// "callgrind_control -i on $ZARBEL_STOPWATCH_PID").
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t* x;
xcb_window_t root;
pid_t child;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "zarbel_x_stopwatch: %s\n", what);
    if (child > 0) kill(child, SIGKILL);
    std::exit(1);
}

std::string Property(xcb_window_t window, const char* name) {
    auto* atomReply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
    if (!atomReply) return {};
    const xcb_atom_t atom = atomReply->atom;
    std::free(atomReply);
    auto* reply = xcb_get_property_reply(x, xcb_get_property(x, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                         nullptr);
    if (!reply) return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

bool Titled(xcb_window_t window, const std::string& title) {
    return Property(window, "_NET_WM_NAME") == title || Property(window, "WM_NAME") == title;
}

long ResidentKiB() {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The next event of a kind on root's children, or a failure at the deadline.
xcb_generic_event_t* Await(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(x)) return event;
        if (xcb_connection_has_error(x)) Fail("the X connection broke");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Fail("nothing came within 60 s");
}

// Waits for the window TITLE mapped.
void AwaitMapped(const std::string& title) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(Await(deadline), &std::free);
        if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
        if (Titled(map->window, title)) return;
    }
}

// Waits for a window taken from root into another (the tray host docking
// the icon); returns it.
xcb_window_t AwaitDocked() {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(Await(deadline), &std::free);
        if ((event->response_type & 0x7F) != XCB_REPARENT_NOTIFY) continue;
        const auto* moved = reinterpret_cast<xcb_reparent_notify_event_t*>(event.get());
        if (moved->parent != root) return moved->window;
    }
}

void Hook(const char* name) {
    if (const char* command = std::getenv(name)) {
        setenv("ZARBEL_STOPWATCH_PID", std::to_string(child).c_str(), 1);
        if (std::system(command) != 0) Fail("a hook failed");
    }
}

void Start(char** argv) {
    child = fork();
    if (child < 0) Fail("fork failed");
    if (child == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
}

// Points at the icon, then presses; returns when the press was sent.
Clock::time_point Click(xcb_window_t icon) {
    auto* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, icon), nullptr);
    auto* place = xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, icon, root, 0, 0), nullptr);
    if (!geometry || !place) Fail("the icon has no place");
    const int16_t cx = place->dst_x + geometry->width / 2;
    const int16_t cy = place->dst_y + geometry->height / 2;
    std::free(geometry);
    std::free(place);
    xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, cx, cy, 0);
    xcb_flush(x);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto pressed = Clock::now();
    xcb_test_fake_input(x, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_test_fake_input(x, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_flush(x);
    return pressed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zarbel_x_stopwatch start|click|idle TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string title = argv[2];
    x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) Fail("no X server");
    root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const auto start = Clock::now();
    Start(argv + 3);
    if (mode == "start") {
        AwaitMapped(title);
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        Hook("ZARBEL_STOPWATCH_AFTER");
        std::printf("%.1f\n", took.count());
    } else {
        const xcb_window_t icon = AwaitDocked();
        const char* settle = std::getenv("ZARBEL_STOPWATCH_SETTLE");
        std::this_thread::sleep_for(std::chrono::milliseconds(settle ? std::atol(settle) : 2000));
        const long idle = ResidentKiB();
        if (mode == "idle") {
            std::printf("%ld\n", idle);
        } else {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x)) std::free(event);
            Hook("ZARBEL_STOPWATCH_BEFORE");
            const auto clicked = Click(icon);
            AwaitMapped(title);
            const std::chrono::duration<double, std::milli> took = Clock::now() - clicked;
            Hook("ZARBEL_STOPWATCH_AFTER");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            std::printf("%ld %.1f %ld\n", idle, took.count(), ResidentKiB());
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 0;
}
