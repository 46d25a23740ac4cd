// SPDX-License-Identifier: GPL-3.0-or-later
// fsuipc-sim: the simulator's side of the FSUIPC link on Windows, a hidden window of the
// simulator's class answering the registered message, serving the same flight or held state as
// on POSIX with the same fault switches. Ctrl+C, or WM_CLOSE to its window, stops it.
#include "base/version.h"
#include "fsuipc-sim/stand_in_options.h"
#include "fsuipc-sim/stand_in_service.h"
#include "sim_window/sim_window_win32.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

namespace {

using namespace velquist;
using namespace std::chrono_literals;

constexpr std::size_t block_size = 32768;

std::atomic<fsuipc_sim::Win32SimWindow*> serving_window{nullptr};

BOOL WINAPI on_console_stop(DWORD) {
    if (fsuipc_sim::Win32SimWindow* window = serving_window.load()) {
        window->close_soon();
    }
    return TRUE;
}

int run(const fsuipc_sim::StandInOptions& options) {
    fsuipc_sim::StandInService service(options);
    std::string error;
    const std::unique_ptr<fsuipc_sim::Win32SimWindow> window = fsuipc_sim::Win32SimWindow::open(
        options.window_class, block_size,
        [&](const fsuipc_sim::SimIncoming& incoming) { return service.answer(incoming); }, error);
    if (!window) {
        std::fprintf(stderr, "fsuipc-sim: %s\n", error.c_str());
        return 1;
    }
    serving_window = window.get();
    SetConsoleCtrlHandler(on_console_stop, TRUE);
    std::printf(
        "fsuipc-sim: serving %s as window 0x%llX\n", options.window_class.c_str(),
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window->handle())));
    std::fflush(stdout);

    while (window->serve(1000ms)) {
        if (service.crash_due()) {
            // A crash on purpose: the process ends with its window, without clean-up.
            std::_Exit(3);
        }
    }
    serving_window = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    fsuipc_sim::StandInOptions options;
    CLI::App app{"The simulator's side of the FSUIPC link, serving a scripted flight or, with "
                 "--hold, an aircraft that stays put",
                 "fsuipc-sim"};
    app.set_version_flag("--version", base::version_line("fsuipc-sim"));
    fsuipc_sim::add_stand_in_options(app, options);
    CLI11_PARSE(app, argc, argv);
    return run(options);
}
