// SPDX-License-Identifier: GPL-3.0-or-later
#include "bglgen/magdec_description.h"

#include "base/rounding.h"
#include "bgl_writer/bgl_builder.h"
#include "bglgen/description_error.h"

#include <string>

namespace velquist::bglgen {

namespace {

// Turns a JSON grid of degrees into the bytes of a magdec file. The shape is checked first, then
// each value is converted to a 16-bit angle and moved from its latitude row into its longitude's
// column, and bgl_writer lays out the result. Bad input throws, so no partial file is returned.
constexpr int latitudes = 181;
constexpr int columns = 360;

void expect_value(const nlohmann::json& d, const char* key, int expected) {
    const auto it = d.find(key);
    // A missing key passes. Comparing as double accepts 1 and 1.0 alike, while the string "1" is
    // refused.
    if (it != d.end() && !(it->is_number() && it->get<double>() == expected)) {
        throw DescriptionError(std::string(key) + ": must be " + std::to_string(expected));
    }
}

} // namespace

std::vector<std::uint8_t> build_magdec_file(const nlohmann::json& d) {
    if (!d.is_object()) {
        throw DescriptionError("description: expected an object");
    }
    expect_value(d, "lat_start", -90);
    expect_value(d, "lat_step", 1);
    expect_value(d, "lon_start", 0);
    expect_value(d, "lon_step", 1);
    const auto rows = d.find("values");
    if (rows == d.end() || !rows->is_array() || rows->size() != latitudes) {
        throw DescriptionError("values: expected 181 rows, latitudes -90 to 90");
    }
    // The file keeps each longitude's column of latitudes together.
    std::vector<std::int16_t> values(static_cast<std::size_t>(latitudes * columns));
    for (int a = 0; a < latitudes; ++a) {
        const nlohmann::json& row = (*rows)[static_cast<std::size_t>(a)];
        const std::string where = "values[" + std::to_string(a) + "]";
        if (!row.is_array() || row.size() != columns) {
            throw DescriptionError(where + ": expected 360 values, longitudes 0 to 359 east");
        }
        for (int o = 0; o < columns; ++o) {
            const nlohmann::json& value = row[static_cast<std::size_t>(o)];
            // 90 degrees gives 90 * 65536 / 360 = 16384. Testing is_number() first makes a
            // non-number end in the DescriptionError below, which names its place, instead of the
            // JSON library's own exception.
            const auto units =
                value.is_number() ? base::to_i16(value.get<double>() * 65536 / 360) : std::nullopt;
            if (!units) {
                throw DescriptionError(where + "[" + std::to_string(o) +
                                       "]: expected degrees within -180 to 180");
            }
            // Row 90 (the equator) at 10 east lands at 90 + 10 * 181 = 1900.
            values[static_cast<std::size_t>(a) + static_cast<std::size_t>(o) * latitudes] = *units;
        }
    }
    return bgl_writer::build_magdec(values);
}

} // namespace velquist::bglgen
