// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace velquist::chart {

// The aircraft as the live refresh last read it; kept between refreshes, so a value that could
// not be read keeps the one before.
struct AircraftState {
    double latitude = 0;
    double longitude = 0;
    // True heading in whole degrees, -180..180.
    std::int16_t heading = 0;
    // In the settings' altimeter units.
    double altimeter = 0;
    // Set once a latitude and a longitude have been read: before that there is no aircraft to
    // draw, rather than one at 0 degrees north, 0 degrees east.
    bool located = false;

    bool operator==(const AircraftState&) const = default;
};

} // namespace velquist::chart
