// SPDX-License-Identifier: GPL-3.0-or-later
// fsuipc-sim: the simulator's side of the FSUIPC link on POSIX, serving a scripted flight or a
// held state to the program over the same transport the program uses, with faults that can be
// switched on.
#include "held_state.h"
#include "platform/sim_transport_posix_access.h"
#include "request_block.h"
#include "scripted_flight.h"
#include "sim_window_posix.h"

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
constexpr std::string_view message_name = "FSASMLIB:IPC";
constexpr std::uint32_t offset_fsuipc_version = 0x3304;
constexpr std::uint32_t offset_signature = 0x3308;

struct Options {
    std::string window_class = "FS98MAIN";
    std::string directory = platform::default_sim_directory();
    double latitude = 47.4479;
    double longitude = -122.3103;
    double start_at = 0;
    double time_scale = 1;
    bool holding = false;
    fsuipc_sim::HeldState held;
    std::uint32_t fsuipc_version = 0x19980005;
    std::uint16_t signature_tag = 0xFADE;
    std::uint16_t simulator_version = 6;
    bool no_answer = false;
    std::uint64_t answer = 1;
    std::uint64_t crash_after = 0;
    bool print = false;
};

volatile std::sig_atomic_t stop_requested = 0;

void request_stop(int) {
    stop_requested = 1;
}

std::string describe_read(std::uint32_t offset, std::uint32_t size,
                          const fsuipc_sim::OffsetSpace& space) {
    char text[96];
    const auto as_i32 = static_cast<std::int32_t>(space.get_u32(offset));
    switch (offset) {
    case fsuipc_sim::offset_latitude:
        std::snprintf(text, sizeof(text), "latitude %.6f", as_i32 * 90.0 / 10001750.0);
        break;
    case fsuipc_sim::offset_longitude:
        std::snprintf(text, sizeof(text), "longitude %.6f", as_i32 * 360.0 / 4294967296.0);
        break;
    case fsuipc_sim::offset_heading:
        std::snprintf(text, sizeof(text), "heading %.1f", as_i32 * 360.0 / 4294967296.0);
        break;
    case fsuipc_sim::offset_qnh:
        std::snprintf(text, sizeof(text), "QNH %.2f mb", space.get_u16(offset) / 16.0);
        break;
    case fsuipc_sim::offset_wind_direction:
        std::snprintf(text, sizeof(text), "wind from %.1f", space.get_u16(offset) * 360.0 / 65536);
        break;
    case fsuipc_sim::offset_wind_speed:
        std::snprintf(text, sizeof(text), "wind %u kt", space.get_u16(offset));
        break;
    default:
        std::snprintf(text, sizeof(text), "0x%08X", space.get_u32(offset));
        break;
    }
    return "read 0x" +
           [&] {
               char hex[16];
               std::snprintf(hex, sizeof(hex), "%04X/%u", offset, size);
               return std::string(hex);
           }() +
           " " + text;
}

void print_exchange(std::uint64_t number, std::string_view phase,
                    const fsuipc_sim::BlockService& service, const fsuipc_sim::OffsetSpace& space) {
    std::string line = "exchange " + std::to_string(number) + " (" + std::string(phase) + "):";
    for (const fsuipc_sim::ServedRequest& request : service.requests) {
        if (request.type == fsuipc_sim::RequestType::read) {
            line += " " + describe_read(request.offset, request.size, space) + ";";
        } else {
            char hex[32];
            std::snprintf(hex, sizeof(hex), " write 0x%04X/%u;", request.offset, request.size);
            line += hex;
        }
    }
    if (!service.complete) {
        line += " malformed block";
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int run(const Options& options) {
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
    const std::unique_ptr<fsuipc_sim::PosixSimWindow> window = fsuipc_sim::PosixSimWindow::open(
        options.directory, options.window_class, block_size, error);
    if (!window) {
        std::fprintf(stderr, "fsuipc-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("fsuipc-sim: serving %s at %s\n", options.window_class.c_str(),
                window->socket_path().c_str());
    std::fflush(stdout);

    fsuipc_sim::OffsetSpace space;
    space.put_u32(offset_fsuipc_version, options.fsuipc_version);
    space.put_u32(offset_signature,
                  std::uint32_t{options.signature_tag} << 16 | options.simulator_version);
    const auto started = std::chrono::steady_clock::now();
    std::uint64_t exchanges = 0;

    const fsuipc_sim::SimHandler handler =
        [&](const fsuipc_sim::SimIncoming& incoming) -> std::optional<std::uint64_t> {
        if (incoming.message_name != message_name || incoming.block.empty()) {
            return 0;
        }
        if (options.no_answer) {
            return std::nullopt;
        }
        const std::chrono::duration<double> running = std::chrono::steady_clock::now() - started;
        const fsuipc_sim::FlightState state =
            options.holding ? fsuipc_sim::held_flight_state(options.held)
                            : fsuipc_sim::flight_state_at(options.latitude, options.longitude,
                                                          options.start_at +
                                                              running.count() * options.time_scale);
        fsuipc_sim::publish_flight(state, space);
        // Writes are taken and not stored: the program's check-in at 0x330A lands on the upper
        // half of the signature, which must read the same on the next pass, and the served
        // values come from the script alone.
        const fsuipc_sim::BlockService service = fsuipc_sim::serve_block(
            incoming.block, space, [](std::uint32_t, std::span<const std::uint8_t>) {});
        ++exchanges;
        if (options.print) {
            print_exchange(exchanges, state.phase, service, space);
        }
        return service.complete ? options.answer : 0;
    };

    while (stop_requested == 0) {
        if (!window->serve(1000ms, handler, &waiting_mask) && stop_requested == 0) {
            std::fprintf(stderr, "fsuipc-sim: the socket failed\n");
            return 1;
        }
        if (options.crash_after != 0 && exchanges >= options.crash_after) {
            // A crash on purpose: no clean-up, the socket stays behind as a dead one.
            std::_Exit(3);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"The simulator's side of the FSUIPC link, serving a scripted flight or, with "
                 "--hold, an aircraft that stays put"};
    app.add_option("--class", options.window_class, "Window class to register under")
        ->check(CLI::IsMember({"FS98MAIN", "UIPCMAIN"}))
        ->capture_default_str();
    app.add_option("--directory", options.directory, "Private folder for the sockets")
        ->capture_default_str();
    app.add_option("--latitude", options.latitude, "Airport latitude, degrees north")
        ->check(CLI::Range(-89.0, 89.0))
        ->capture_default_str();
    app.add_option("--longitude", options.longitude, "Airport longitude, degrees east")
        ->check(CLI::Range(-180.0, 180.0))
        ->capture_default_str();
    app.add_option("--start-at", options.start_at, "Seconds into the flight at start")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--time-scale", options.time_scale, "Flight seconds per real second")
        ->check(CLI::PositiveNumber);
    CLI::Option* hold =
        app.add_option_function<std::string>(
               "--hold",
               [&options](const std::string& text) {
                   if (!fsuipc_sim::parse_held_position(text, options.held)) {
                       throw CLI::ValidationError("--hold", "expects LAT,LON,HEADING in degrees");
                   }
               },
               "Serve an aircraft held at LAT,LON (degrees) heading HEADING (degrees true) on "
               "every exchange, instead of the flight")
            ->type_name("LAT,LON,HEADING")
            ->excludes("--latitude")
            ->excludes("--longitude")
            ->excludes("--start-at")
            ->excludes("--time-scale");
    app.add_option("--qnh", options.held.qnh_mb, "Held altimeter setting, millibars")
        ->check(CLI::Range(0.0, 65535.0 / 16))
        ->capture_default_str()
        ->needs(hold);
    app.add_option_function<std::string>(
           "--wind",
           [&options](const std::string& text) {
               if (!fsuipc_sim::parse_held_wind(text, options.held)) {
                   throw CLI::ValidationError("--wind", "expects DIR/SPEED");
               }
           },
           "Held wind: from DIR (degrees magnetic) at SPEED (knots); default 0/0")
        ->type_name("DIR/SPEED")
        ->needs(hold);
    app.add_option("--fsuipc-version", options.fsuipc_version,
                   "Value served at 0x3304 (default 0x19980005, the oldest accepted)");
    app.add_option("--signature-tag", options.signature_tag,
                   "Upper half of 0x3308 (default 0xFADE)");
    app.add_option("--simulator-version", options.simulator_version,
                   "Lower half of 0x3308 (6 is FS2002)")
        ->capture_default_str();
    app.add_flag("--no-answer", options.no_answer, "Never answer, as a hung simulator");
    app.add_option("--answer", options.answer, "Answer to send instead of 1");
    app.add_option("--crash-after", options.crash_after,
                   "Die without clean-up after this many exchanges");
    app.add_flag("--print", options.print, "Print every exchange and the values served");
    CLI11_PARSE(app, argc, argv);
    options.holding = hold->count() > 0;
    return run(options);
}
