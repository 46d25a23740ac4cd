// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace velquist::simlink {

class FsuipcClient;

// The six values of a refresh, in the order they are read.
enum class LiveValue { latitude, longitude, heading, altimeter, wind_direction, wind_speed };

// The simulator's raw words as one refresh read them. A value is set once its exchange
// succeeded; after a failure the later ones stay unset.
struct RawLiveValues {
    std::optional<std::int32_t> latitude;
    std::optional<std::int32_t> longitude;
    std::optional<std::int32_t> heading;
    std::optional<std::uint16_t> altimeter;
    std::optional<std::uint16_t> wind_direction;
    std::optional<std::uint16_t> wind_speed;
    // The value whose read could not be queued or whose exchange failed; nothing was read after
    // it.
    std::optional<LiveValue> failed_at;

    bool failed() const { return failed_at.has_value(); }
};

// Reads the six values from the open link, each in an exchange of its own, stopping at the
// first failure. The link is left open either way.
RawLiveValues read_live_exchange(FsuipcClient& client);

} // namespace velquist::simlink
