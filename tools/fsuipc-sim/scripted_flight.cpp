// SPDX-License-Identifier: GPL-3.0-or-later
#include "fsuipc-sim/scripted_flight.h"

#include "base/rounding.h"

#include <cmath>

namespace velquist::fsuipc_sim {

namespace {

// Derives an aircraft's state from elapsed time alone and encodes it into the offsets.
// flight_state_at picks the phase, works in metres east and north of the airport and turns them
// into degrees at the end; publish_flight then scales each value to its integer form. Nothing is
// remembered between calls, so the same time gives the same state.
constexpr double pi = 3.14159265358979;
constexpr double metres_per_degree = 111195.0;

constexpr double taxi_speed = 8.0;        // m/s
constexpr double taxi_length = 400.0;     // m, from the apron to the threshold
constexpr double line_up_time = 6.0;      // s, turning from east to north
constexpr double roll_acceleration = 2.5; // m/s²
constexpr double roll_time = 30.0;        // s
// 1125 m. Taxi and line-up lie this far south, so the roll ends exactly at the airport.
constexpr double roll_length = 0.5 * roll_acceleration * roll_time * roll_time;
// 75 m/s, the speed reached at the end of the roll, so the circle starts without a jump.
constexpr double flight_speed = roll_acceleration * roll_time;
constexpr double circle_radius = 2500.0; // m

// 50 s, which puts the line-up at 50, the roll at 56 and the circling at 86.
constexpr double taxi_time = taxi_length / taxi_speed;

double degrees(double radians) {
    return radians * 180.0 / pi;
}

double fold_heading(double heading) {
    const double folded = std::fmod(heading, 360.0);
    // fmod keeps the sign of its input, so -90 comes out as -90 and needs the extra turn to become
    // 270.
    return folded < 0 ? folded + 360.0 : folded;
}

std::uint32_t fraction_of_turn(double degrees_value, double units) {
    const double raw = base::round_half_even(fold_heading(degrees_value) * units / 360.0);
    // Rounding can reach a full turn, which must wrap to 0: with 65536 units, 359.999 degrees
    // gives 65535.8, rounds to 65536 and becomes 0.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(raw) %
                                      static_cast<std::uint64_t>(units));
}

} // namespace

FlightState flight_state_at(double airport_latitude_deg, double airport_longitude_deg,
                            double seconds) {
    FlightState state;
    double east = 0; // metres from the airport
    double north = 0;
    const double t = std::max(seconds, 0.0);
    if (t < taxi_time) {
        state.phase = "taxi";
        east = -taxi_length + taxi_speed * t;
        north = -roll_length;
        state.heading_deg = 90;
    } else if (t < taxi_time + line_up_time) {
        state.phase = "line-up";
        north = -roll_length;
        state.heading_deg = 90 * (1 - (t - taxi_time) / line_up_time);
    } else if (t < taxi_time + line_up_time + roll_time) {
        state.phase = "take-off";
        const double rolled = t - taxi_time - line_up_time;
        north = -roll_length + 0.5 * roll_acceleration * rolled * rolled;
        state.heading_deg = 0;
    } else {
        state.phase = "circling";
        // Left turns on a circle whose eastern point is the airport, entered heading north there.
        const double turned =
            flight_speed * (t - taxi_time - line_up_time - roll_time) / circle_radius;
        // The centre lies one radius west. After a quarter lap this gives 2500 m west and 2500 m
        // north, heading -90, folded to 270 below.
        east = -circle_radius + circle_radius * std::cos(turned);
        north = circle_radius * std::sin(turned);
        state.heading_deg = -degrees(turned);
    }
    state.heading_deg = fold_heading(state.heading_deg);
    state.latitude_deg = airport_latitude_deg + north / metres_per_degree;
    // A degree of longitude shrinks with the cosine of the latitude; at 60 degrees it is half as
    // long.
    state.longitude_deg = airport_longitude_deg +
                          east / (metres_per_degree * std::cos(airport_latitude_deg * pi / 180.0));
    state.qnh_mb = 1013.25 + 8.0 * std::sin(2 * pi * t / 600.0);
    state.wind_from_deg = fold_heading(270.0 + 40.0 * std::sin(2 * pi * t / 300.0));
    state.wind_speed_kt = 8.0 + 6.0 * std::sin(2 * pi * t / 420.0);
    return state;
}

void publish_flight(const FlightState& state, OffsetSpace& space) {
    // Brings a longitude that ran over the date line back into range: 181 becomes 721, then 1,
    // then -179.
    const double longitude = std::fmod(state.longitude_deg + 540.0, 360.0) - 180.0;
    space.put_i32(offset_latitude,
                  base::to_i32(state.latitude_deg * 10001750.0 / 90.0).value_or(0));
    // Negative longitudes land in the upper half of the range: -90 folds to 270 and gives
    // 0xC0000000, which is -90 again when read as signed.
    space.put_u32(offset_longitude, fraction_of_turn(longitude, 4294967296.0));
    space.put_u32(offset_heading, fraction_of_turn(state.heading_deg, 4294967296.0));
    space.put_u16(offset_qnh, static_cast<std::uint16_t>(base::round_half_even(state.qnh_mb * 16)));
    space.put_u16(offset_wind_direction,
                  static_cast<std::uint16_t>(fraction_of_turn(state.wind_from_deg, 65536.0)));
    space.put_u16(offset_wind_speed,
                  static_cast<std::uint16_t>(base::round_half_even(state.wind_speed_kt)));
}

} // namespace velquist::fsuipc_sim
