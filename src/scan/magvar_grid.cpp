// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/magvar_grid.h"

#include "base/rounding.h"
#include "platform/files.h"
#include "scan/bgl_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velquist::scan {

namespace {

constexpr int latitudes = 181;
constexpr int columns = 360;
constexpr double degrees_per_unit = 360.0 / 65536.0;

// A rounded degree clamped to lo..hi; a NaN counts as 0.
int clamp_degree(double rounded, int lo, int hi) {
    if (std::isnan(rounded)) {
        return std::clamp(0, lo, hi);
    }
    return static_cast<int>(std::clamp(rounded, static_cast<double>(lo), static_cast<double>(hi)));
}

} // namespace

bool load_magvar_grid(MagVarGrid& grid, std::string_view path) {
    auto bytes = platform::read_whole_file(path);
    if (!bytes) {
        return false;
    }
    const BglImage image = BglImage::from_file_bytes(std::move(*bytes));
    const std::int64_t table = read_i32(image, magvar_table_pointer_pos);
    if (table <= 0) {
        return false;
    }
    for (std::size_t k = 0; k < grid.values.size(); ++k) {
        const std::int64_t pos = table + 8 + 2 * static_cast<std::int64_t>(k);
        grid.values[k] = pos <= std::numeric_limits<std::int32_t>::max()
                             ? read_i16(image, static_cast<std::int32_t>(pos))
                             : std::int16_t{0};
    }
    return true;
}

std::int16_t magnetic_variation(const MagVarGrid& grid, double lat, double lon) {
    const int a = clamp_degree(base::round_half_even(lat), -90, 90);
    // West longitudes count from the far end of the columns; a longitude beyond the range that rule
    // covers takes the nearest edge column.
    int o = clamp_degree(base::round_half_even(lon), -columns, columns - 1);
    if (o < 0) {
        o += columns;
    }
    const int value = grid.values[static_cast<std::size_t>((a + 90) + o * latitudes)];
    return static_cast<std::int16_t>(std::trunc(value * degrees_per_unit));
}

} // namespace velquist::scan
