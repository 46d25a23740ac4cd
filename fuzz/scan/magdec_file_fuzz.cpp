// SPDX-License-Identifier: GPL-3.0-or-later
// Loads arbitrary bytes as magdec.bgl from a scratch file. A file that names no table leaves the
// grid as it was; otherwise every value is the little-endian pair at its place in the table, with
// the bytes past the file's end read as 0 and a value that starts past it 0.
#include "scan/magdec_file.h"
#include "scratch_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace velquist;

namespace {

std::uint8_t byte_at(const std::uint8_t* data, std::size_t size, std::uint64_t pos) {
    return pos < size ? data[pos] : 0;
}

// The table's position as the loader must see it. The file is followed by one zero byte, and a
// pointer whose first three bytes do not all lie within the file and that byte names nothing.
std::int64_t table_position(const std::uint8_t* data, std::size_t size) {
    const auto pos = static_cast<std::uint64_t>(scan::magvar_table_pointer_pos);
    if (size < pos + 2) {
        return 0;
    }
    std::uint32_t value = 0;
    for (std::uint64_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(byte_at(data, size, pos + i)) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

// Value k, whose first byte lies within the file.
std::int16_t expected_value(const std::uint8_t* data, std::size_t size, std::int64_t table,
                            std::size_t k) {
    const auto pos = static_cast<std::uint64_t>(table) + 8 + 2 * k;
    const auto high = byte_at(data, size, pos + 1);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(data[pos] | high << 8));
}

// The number of values whose first byte lies within the file; every value after them is 0.
std::size_t values_in_file(std::size_t size, std::int64_t table) {
    const auto first = static_cast<std::uint64_t>(table) + 8;
    if (first >= size) {
        return 0;
    }
    return std::min<std::uint64_t>(geo::MagVarGrid{}.values.size(), (size - first + 1) / 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        (std::filesystem::path(fuzzing::scratch_folder("magdec")) / "magdec.bgl").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Whole grids are compared with memcmp: a loop over 65160 values per input would cost more
    // than the load itself.
    static const geo::MagVarGrid before = [] {
        geo::MagVarGrid g;
        g.values.fill(-7);
        return g;
    }();
    static const geo::MagVarGrid zeros;
    geo::MagVarGrid grid = before;
    const std::int64_t table = table_position(data, size);
    const scan::MagvarLoad load = scan::load_magvar_grid(grid, path);
    const bool loaded = load.loaded;
    if (loaded != (table > 0)) {
        __builtin_trap();
    }
    if (!loaded) {
        if (std::memcmp(&grid, &before, sizeof grid) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    const std::size_t in_file = values_in_file(size, table);
    const bool whole = static_cast<std::uint64_t>(table) + 8 + 2 * grid.values.size() <= size;
    if (load.whole != whole) {
        __builtin_trap();
    }
    for (std::size_t k = 0; k < in_file; ++k) {
        if (grid.values[k] != expected_value(data, size, table, k)) {
            __builtin_trap();
        }
    }
    const std::size_t tail = (grid.values.size() - in_file) * sizeof(std::int16_t);
    if (std::memcmp(grid.values.data() + in_file, zeros.values.data(), tail) != 0) {
        __builtin_trap();
    }
    return 0;
}
