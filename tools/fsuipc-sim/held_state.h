// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fsuipc-sim/scripted_flight.h"

#include <string_view>

namespace velquist::fsuipc_sim {

// An aircraft that stays where it is: the stand-in serves it unchanged on every exchange in
// place of the scripted flight, so a chart can be checked against known values.
struct HeldState {
    double latitude_deg = 0;
    double longitude_deg = 0;
    double heading_deg = 0; // true
    double qnh_mb = 1013.25;
    double wind_from_deg = 0; // magnetic
    double wind_speed_kt = 0;
};

// "LAT,LON,HEADING" in degrees: latitude -90..90, longitude -180..180, heading 0..360. False,
// and `held` as it was, for anything else.
bool parse_held_position(std::string_view text, HeldState& held);
// "DIR/SPEED": where the wind blows from, 0..360 degrees, and knots, 0..65535.
bool parse_held_wind(std::string_view text, HeldState& held);

FlightState held_flight_state(const HeldState& held);

} // namespace velquist::fsuipc_sim
