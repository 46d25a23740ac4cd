// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/aircraft_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velquist::simlink {
class FsuipcClient;
}

namespace velquist::chart {

// The six values of a refresh, in the order they are read.
enum class LiveValue { latitude, longitude, heading, altimeter, wind_direction, wind_speed };

// What one refresh read, for the window to show. A label is set once the value behind it was
// read; after a failure the later ones stay unset.
struct LiveReading {
    std::optional<std::string> altimeter_label;
    std::optional<std::string> runway_label;
    // The value whose read could not be queued or whose exchange failed; nothing was read after
    // it.
    std::optional<LiveValue> failed_at;

    bool failed() const { return failed_at.has_value(); }
};

// Reads the six values from the open link, each in an exchange of its own, and stores the
// position, heading and altimeter in `aircraft` as they arrive, so values read before a failure
// stay. The active runway is chosen from `airport` once the wind is known. A failure leaves the
// link open: the caller stops its timers and closes the link before it says so, because its
// message loop would otherwise let another refresh run on the broken link.
LiveReading read_live_values(simlink::FsuipcClient& client, AircraftState& aircraft,
                             std::uint8_t altimeter_units, const airportdb::AirportRecord& airport);

} // namespace velquist::chart
