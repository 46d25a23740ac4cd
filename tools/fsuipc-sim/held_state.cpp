// SPDX-License-Identifier: GPL-3.0-or-later
#include "fsuipc-sim/held_state.h"

#include <array>
#include <charconv>
#include <optional>

namespace velquist::fsuipc_sim {

namespace {

// Both ends are inclusive, so a heading of 0 and one of 360 are both accepted.
struct Range {
    double low;
    double high;
};

// The numbers between `separator`s, each within its range; nullopt unless there are exactly as
// many as ranges.
template <std::size_t Count>
std::optional<std::array<double, Count>> parse_numbers(std::string_view text, char separator,
                                                       const std::array<Range, Count>& ranges) {
    std::array<double, Count> numbers{};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < Count; ++i) {
        if (i > 0) {
            // A separator is required before every number but the first. from_chars skips no
            // blanks, so "10, 20, 30" fails at the space after the comma.
            if (at == end || *at != separator) {
                return std::nullopt;
            }
            ++at;
        }
        const std::from_chars_result parsed = std::from_chars(at, end, numbers[i]);
        // The negated comparisons also reject NaN, which from_chars can read from the text "nan".
        if (parsed.ec != std::errc() || !(numbers[i] >= ranges[i].low) ||
            !(numbers[i] <= ranges[i].high)) {
            return std::nullopt;
        }
        at = parsed.ptr;
    }
    // Anything left over fails, whether a unit, a blank or one number too many.
    if (at != end) {
        return std::nullopt;
    }
    return numbers;
}

} // namespace

bool parse_held_position(std::string_view text, HeldState& held) {
    // "47.5,-122.25,180" gives latitude 47.5, longitude -122.25 and heading 180. The fields are
    // assigned only after all three have passed, so a failure changes none of them.
    const auto numbers = parse_numbers<3>(text, ',', {{{-90, 90}, {-180, 180}, {0, 360}}});
    if (!numbers) {
        return false;
    }
    held.latitude_deg = (*numbers)[0];
    held.longitude_deg = (*numbers)[1];
    held.heading_deg = (*numbers)[2];
    return true;
}

bool parse_held_wind(std::string_view text, HeldState& held) {
    // "270/15" is a wind from 270 degrees at 15 knots.
    const auto numbers = parse_numbers<2>(text, '/', {{{0, 360}, {0, 65535}}});
    if (!numbers) {
        return false;
    }
    held.wind_from_deg = (*numbers)[0];
    held.wind_speed_kt = (*numbers)[1];
    return true;
}

FlightState held_flight_state(const HeldState& held) {
    // Members not assigned below keep the defaults of FlightState.
    FlightState state;
    state.phase = "held";
    state.latitude_deg = held.latitude_deg;
    state.longitude_deg = held.longitude_deg;
    state.heading_deg = held.heading_deg;
    state.qnh_mb = held.qnh_mb;
    state.wind_from_deg = held.wind_from_deg;
    state.wind_speed_kt = held.wind_speed_kt;
    return state;
}

} // namespace velquist::fsuipc_sim
