// SPDX-License-Identifier: GPL-3.0-or-later
// fsuipc-sim: the simulator's side of the FSUIPC link on POSIX, serving a scripted flight or a
// held state to the program over the same transport the program uses, with faults that can be
// switched on.
#include "base/version.h"
#include "fsuipc-sim/stand_in_options.h"
#include "fsuipc-sim/stand_in_service.h"
#include "platform/sim_transport_posix_access.h"
#include "sim_window/sim_window_posix.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace velquist;
using namespace std::chrono_literals;

constexpr std::size_t block_size = 32768;

volatile std::sig_atomic_t stop_requested = 0;

void request_stop(int) {
    stop_requested = 1;
}

int run(const fsuipc_sim::StandInOptions& options, const std::string& directory) {
    // The stop signals stay blocked except while waiting, so a stop can never slip in between
    // the check and the wait.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    sigset_t waiting_mask;
    sigprocmask(SIG_BLOCK, &stops, &waiting_mask);
    struct sigaction on_stop {};
    on_stop.sa_handler = request_stop;
    sigemptyset(&on_stop.sa_mask);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal_number, &on_stop, nullptr);
    }
    sigdelset(&waiting_mask, SIGINT);
    sigdelset(&waiting_mask, SIGTERM);
    sigdelset(&waiting_mask, SIGHUP);

    std::string error;
    const std::unique_ptr<fsuipc_sim::PosixSimWindow> window =
        fsuipc_sim::PosixSimWindow::open(directory, options.window_class, block_size, error);
    if (!window) {
        std::fprintf(stderr, "fsuipc-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("fsuipc-sim: serving %s at %s\n", options.window_class.c_str(),
                window->socket_path().c_str());
    std::fflush(stdout);

    fsuipc_sim::StandInService service(options);
    const fsuipc_sim::SimHandler handler = [&](const fsuipc_sim::SimIncoming& incoming) {
        return service.answer(incoming);
    };
    while (stop_requested == 0) {
        if (!window->serve(1000ms, handler, &waiting_mask) && stop_requested == 0) {
            std::fprintf(stderr, "fsuipc-sim: the socket failed\n");
            return 1;
        }
        if (service.crash_due()) {
            // A crash on purpose: no clean-up, the socket stays behind as a dead one.
            std::_Exit(3);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    fsuipc_sim::StandInOptions options;
    std::string directory = platform::default_sim_directory();
    CLI::App app{"The simulator's side of the FSUIPC link, serving a scripted flight or, with "
                 "--hold, an aircraft that stays put",
                 "fsuipc-sim"};
    app.set_version_flag("--version", base::version_line("fsuipc-sim"));
    fsuipc_sim::add_stand_in_options(app, options);
    // The rule, not this run's folder, so that the manual page made at build time holds for
    // every user.
    app.add_option("--directory", directory,
                   "Private folder for the sockets (default: $XDG_RUNTIME_DIR/velquist-fsuipc, "
                   "else /tmp/velquist-fsuipc-UID)");
    CLI11_PARSE(app, argc, argv);
    return run(options, directory);
}
