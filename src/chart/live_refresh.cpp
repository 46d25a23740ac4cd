// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/live_refresh.h"

#include "chart/active_runway.h"
#include "chart/live_values.h"

namespace velquist::chart {

// Turns one batch of optional raw values into chart units, writing position, heading and altimeter
// into the caller's aircraft state and returning label texts with the failure marker. Each value
// is handled on its own.
LiveReading take_live_values(const simlink::RawLiveValues& raw, AircraftState& aircraft,
                             std::uint8_t altimeter_units,
                             const airportdb::AirportRecord& airport) {
    LiveReading reading;
    reading.failed_at = raw.failed_at;
    if (raw.latitude) {
        aircraft.latitude = latitude_from_raw(*raw.latitude);
    }
    if (raw.longitude) {
        aircraft.longitude = longitude_from_raw(*raw.longitude);
        // Set with the longitude and not cleared here, so a later batch without a position leaves
        // the aircraft located at its last coordinates.
        aircraft.located = true;
    }
    if (raw.heading) {
        aircraft.heading = heading_from_raw(*raw.heading);
    }
    if (raw.altimeter) {
        aircraft.altimeter = altimeter_from_raw(*raw.altimeter, altimeter_units);
        reading.altimeter_label = altimeter_label(aircraft.altimeter);
    }
    // The wind is not kept in the aircraft state, so one call must bring both halves or the label
    // stays unset.
    if (raw.wind_direction && raw.wind_speed) {
        reading.runway_label = active_runway_label(
            active_runway(airport, *raw.wind_speed, wind_direction_from_raw(*raw.wind_direction)));
    }
    return reading;
}

} // namespace velquist::chart
