// SPDX-License-Identifier: MIT

// Start-up as a user meets it, on a real X display: the whole process, from its start until its main window
// is mapped, for the program and for a minimal Qt window, started in turn. Black-box: the program is run as
// it is, and the window is seen through the X server's notifications to others.
//
//   varnok-bench-startup --program VARNOK --plain PLAINWINDOW --sample DIR [--titles DIR] [--quick]
//                        [--repetitions N] [--json-lines FILE]
//
// DISPLAY must name a display with a window manager running; the process is ended after each start.

#include "harness.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

/// A connection to the display that is told about every window mapped on the root window.
class Display final {
public:
    Display()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("cannot connect to the X display (DISPLAY is not set or not running)");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = atom("_NET_WM_PID");
        xcb_flush(m_connection);
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Waits until a window of process \a pid, or the frame the window manager put it in, is mapped on the
    /// root window; gives when the notification arrived.
    Clock::time_point waitForMapped(pid_t pid)
    {
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(m_connection),
                                                                             &std::free);
            if (!event)
                throw std::runtime_error("the X connection broke");
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY)
                continue;
            const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            const Clock::time_point now = Clock::now();
            if (!mapped->override_redirect && holdsWindowOf(mapped->window, pid, 3))
                return now;
        }
    }

private:
    xcb_atom_t atom(const char* name)
    {
        const auto cookie = xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply)
            throw std::runtime_error(std::string("no atom ") + name);
        return reply->atom;
    }

    // The window itself, or one of its children a few levels down, carries the process's number.
    bool holdsWindowOf(xcb_window_t window, pid_t pid, int depth)
    {
        const auto property = xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> value(
            xcb_get_property_reply(m_connection, property, nullptr), &std::free);
        if (value && xcb_get_property_value_length(value.get()) == 4 &&
            *static_cast<const std::uint32_t*>(xcb_get_property_value(value.get())) == std::uint32_t(pid))
            return true;
        if (depth == 0)
            return false;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr), &std::free);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            if (holdsWindowOf(children[i], pid, depth - 1))
                return true;
        return false;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = 0;
};

/// Starts \a program in \a dir, waits until its window is mapped and ends it; gives the time from just
/// before the start to the notification.
double startUntilMapped(Display& display, const std::string& program, const std::string& dir)
{
    bench::enterDirectory(dir);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    const Clock::time_point mapped = display.waitForMapped(pid);
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::chrono::duration<double>(mapped - start).count();
}

struct Options {
    std::string program;
    std::string plain;
    std::string sample;
    std::string titles;
    std::string jsonLines;
    int repetitions = 0;
    bool quick = false;
};

Options parse(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--program")
            options.program = value();
        else if (arg == "--plain")
            options.plain = value();
        else if (arg == "--sample")
            options.sample = value();
        else if (arg == "--titles")
            options.titles = value();
        else if (arg == "--json-lines")
            options.jsonLines = value();
        else if (arg == "--repetitions")
            options.repetitions = std::atoi(value().c_str());
        else if (arg == "--quick")
            options.quick = true;
        else
            throw std::runtime_error("unknown argument " + arg);
    }
    if (options.program.empty() || options.plain.empty() || options.sample.empty())
        throw std::runtime_error(
            "usage: varnok-bench-startup --program VARNOK --plain PLAINWINDOW --sample DIR "
            "[--titles DIR] [--quick] [--repetitions N] [--json-lines FILE]");
    return options;
}

void addStart(Display& display, const std::string& name, const std::string& program, const std::string& dir)
{
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [&display, program, dir](benchmark::State& state) {
        try {
            for (auto _ : state)
                state.SetIterationTime(startUntilMapped(display, program, dir));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    });
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        const Options options = parse(argc, argv);
        int benchmarkArgc = 1;
        benchmark::Initialize(&benchmarkArgc, argv);
        Display display;
        const int repetitions = options.repetitions > 0 ? options.repetitions : options.quick ? 3 : 11;
        addStart(display, "start/sample/ours", options.program, options.sample);
        addStart(display, "start/plain", options.plain, options.sample);
        std::vector<std::string> names = {"start/sample/ours", "start/plain"};
        std::vector<bench::Case> cases = {
            {"start-up, whole process to the main window mapped (X display), sample collection",
             "start/sample/ours", "plain window", "start/plain", 1.2},
        };
        if (!options.titles.empty()) {
            addStart(display, "start/titles/ours", options.program, options.titles);
            names.push_back("start/titles/ours");
            cases.push_back({"start-up, whole process to the main window mapped (X display), " +
                                 std::string(options.quick ? "10,000" : "1,000,000") + " titles",
                             "start/titles/ours", "plain window", "start/plain", 1.5});
        }
        bench::report(cases, bench::runAlternating(names, repetitions), options.jsonLines);
    } catch (const std::exception& e) {
        std::cerr << "varnok-bench-startup: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
