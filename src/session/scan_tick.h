// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/scan_driver.h"

#include <chrono>
#include <functional>

namespace velquist::session {

// How long one tick of the picker's scan timer goes on handling files: short enough that the
// window answers between ticks, long enough that the scan runs at nearly its speed without a
// window.
inline constexpr std::chrono::milliseconds scan_tick_budget{4};

using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

// One tick of the scan timer: scan steps one after another until `budget` has passed since the
// tick began, at least one, or until the scan has finished.
ScanTick run_scan_tick(ScanDriver& driver, const SteadyNow& now,
                       std::chrono::steady_clock::duration budget = scan_tick_budget);

} // namespace velquist::session
