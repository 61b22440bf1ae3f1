// Starts a program and waits until it maps its first top-level window on the X
// display, then prints what the start cost, measured from outside and so alike
// for every program:
//
//   wall_ms  from just before the program was started to the map notification
//   cpu_ms   processor time of all its threads up to then (user + system),
//            threads that ended before included
//   peak_mib peak resident set, read `settle` ms after the map (the first
//            paint included), after which the program is sent SIGTERM
//
//   mapwatch [--settle=MS] [--timeout=MS] program [arguments]
//
// Runs on a display without a window manager, so the program's own window is
// a child of the root window and its map is seen there.
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Time on the processor of the whole process up to now, in ms: its CPU-time
// clock, which counts every thread, also those that have already ended.
double cpuMs(pid_t pid)
{
    clockid_t clock;
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// The peak resident set (VmHWM) in MiB.
double peakMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// Waits up to `ms` for an event; returns null on timeout or a broken connection.
xcb_generic_event_t* waitEvent(xcb_connection_t* x, int ms)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(x))
            return event;
        if (xcb_connection_has_error(x))
            return nullptr;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return nullptr;
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    int settle = 300;
    int timeout = 20000;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strncmp(argv[first], "--settle=", 9) == 0)
            settle = std::atoi(argv[first] + 9);
        else if (std::strncmp(argv[first], "--timeout=", 10) == 0)
            timeout = std::atoi(argv[first] + 10);
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: mapwatch [--settle=MS] [--timeout=MS] program [arguments]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(x, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(x, selected)) {
        std::fprintf(stderr, "mapwatch: cannot watch the root window\n");
        std::free(error);
        return 2;
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "mapwatch: cannot start %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    double wall = -1;
    double cpu = -1;
    while (xcb_generic_event_t* event = waitEvent(x, timeout)) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) {
            cpu = cpuMs(pid);
            wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    int result = 0;
    double peak = -1;
    if (wall < 0) {
        std::fprintf(stderr, "mapwatch: %s mapped no window\n", argv[first]);
        result = 1;
    } else {
        usleep(static_cast<useconds_t>(settle) * 1000);
        peak = peakMiB(pid);
        std::printf("wall_ms %.1f cpu_ms %.1f peak_mib %.1f\n", wall, cpu, peak);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    return result;
}
