// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/magdec_file.h"

#include "platform/files.h"
#include "scan/bgl_image.h"

#include <limits>

namespace velquist::scan {

bool load_magvar_grid(geo::MagVarGrid& grid, std::string_view path) {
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

} // namespace velquist::scan
