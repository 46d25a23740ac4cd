// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fsuipc-sim/offset_space.h"

#include <string_view>

namespace velquist::fsuipc_sim {

// The offsets of the six values the program reads each second.
inline constexpr std::uint32_t offset_latitude = 0x0564;
inline constexpr std::uint32_t offset_longitude = 0x056C;
inline constexpr std::uint32_t offset_heading = 0x0580;
inline constexpr std::uint32_t offset_qnh = 0x0EC6;
inline constexpr std::uint32_t offset_wind_direction = 0x04DA;
inline constexpr std::uint32_t offset_wind_speed = 0x04D8;

struct FlightState {
    std::string_view phase;
    double latitude_deg = 0;
    double longitude_deg = 0;
    // 0 to below 360, north up.
    double heading_deg = 0;
    double qnh_mb = 0;
    double wind_from_deg = 0;
    double wind_speed_kt = 0;
};

// The stand-in's flight around the airport at (latitude, longitude): it taxis east to the
// runway threshold south of the airport, turns north, rolls and lifts off over the airport, and
// then flies left-hand circles that pass over the airport once per lap. QNH, wind direction and
// wind speed drift slowly (the speed crosses 5 knots both ways).
FlightState flight_state_at(double airport_latitude_deg, double airport_longitude_deg,
                            double seconds);

// Puts the state into the offsets in the units the simulator uses.
void publish_flight(const FlightState& state, OffsetSpace& space);

} // namespace velquist::fsuipc_sim
