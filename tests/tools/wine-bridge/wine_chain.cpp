// SPDX-License-Identifier: GPL-3.0-or-later
#include "wine_chain.h"

#include "platform/sim_transport_posix_access.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace velquist::testing {

namespace {

using namespace std::chrono_literals;

constexpr auto socket_bound = 20s;

std::unique_ptr<StandInProcess> under_wine(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const std::string& ready_text) {
    // The prefix goes before the program, and the program's own arguments come last.
    std::vector<std::string> command{WINE_RUN_PATH, environment("WINEPREFIX"), program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return std::make_unique<StandInProcess>(command, ready_text);
}

} // namespace

std::string environment(const char* name) {
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    // Unset and set-to-empty therefore look alike to callers.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string missing_wine_chain() {
    for (const char* name : {"WINEPREFIX", "VELQUIST_WIN32_STAND_IN", "DISPLAY"}) {
        if (environment(name).empty()) {
            return std::string(name) + " is not set: run by scripts/test-wine-bridge";
        }
    }
    return {};
}

std::unique_ptr<StandInProcess> start_bridge(const std::string& directory) {
    return under_wine(WINE_BRIDGE_PATH, {"--directory", directory},
                      "wine-bridge: serving the FS2002 windows ");
}

std::unique_ptr<StandInProcess> start_win32_stand_in(const std::vector<std::string>& arguments) {
    return under_wine(environment("VELQUIST_WIN32_STAND_IN"), arguments, "fsuipc-sim: serving ");
}

bool socket_becomes(const std::string& path, bool present) {
    const auto deadline = std::chrono::steady_clock::now() + socket_bound;
    while (std::chrono::steady_clock::now() < deadline) {
        // Comparing with `present` lets one loop wait for either appearance or removal.
        if (platform::own_socket(path) == present) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

} // namespace velquist::testing
