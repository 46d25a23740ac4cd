// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velquist::bglgen {

struct LocalOffset {
    double x = 0; // metres east
    double y = 0; // metres north
};

// The metres east and north of (ref_lat, ref_lon) that the taxiway decoder turns back into
// (lat, lon): it moves north along the meridian and east on the great circle leaving at 90
// degrees, one nautical mile being one minute of arc, so the inverse is exact up to the decoder's
// rounding to 6 decimals.
LocalOffset local_offset(double ref_lat, double ref_lon, double lat, double lon);

} // namespace velquist::bglgen
