// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/aircraft_state.h"
#include "simlink/live_exchange.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velquist::chart {

using simlink::LiveValue;

// What one refresh read, for the window to show. A label is set once the value behind it was
// read; after a failure the later ones stay unset.
struct LiveReading {
    std::optional<std::string> altimeter_label;
    std::optional<std::string> runway_label;
    // The value whose read could not be queued or whose exchange failed.
    std::optional<LiveValue> failed_at;

    bool failed() const { return failed_at.has_value(); }
};

// Takes what the link read into `aircraft` (position, heading, altimeter), so values read
// before a failure stay and a value not read keeps the one before. The active runway is chosen
// from `airport` once the wind is known.
LiveReading take_live_values(const simlink::RawLiveValues& raw, AircraftState& aircraft,
                             std::uint8_t altimeter_units, const airportdb::AirportRecord& airport);

// The labels' texts while there is no simulator link, as the chart opens.
inline constexpr char no_link_altimeter_label[] = "Altimeter: 0";
inline constexpr char no_link_runway_label[] = "Active Runway: -None-";

} // namespace velquist::chart
