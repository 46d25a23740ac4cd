// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/scan_tick.h"

namespace velquist::session {

ScanTick run_scan_tick(ScanDriver& driver, const SteadyNow& now,
                       std::chrono::steady_clock::duration budget) {
    const auto start = now();
    ScanTick tick = driver.scan_step();
    // The clock is read only between steps, so a step that outlasts the budget runs to its end,
    // and a zero budget still handles one.
    while (tick == ScanTick::Scanning && now() - start < budget) {
        tick = driver.scan_step();
    }
    return tick;
}

} // namespace velquist::session
