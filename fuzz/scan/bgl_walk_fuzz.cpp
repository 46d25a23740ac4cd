// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes through the scan's path for one file: the file opened as the scan opens it,
// its header read and, when it has something to walk, the rest, and the facility walk with a
// handler that reads the record group it is given.
#include "platform/regular_file.h"
#include "scan/bgl_file.h"
#include "scan/bgl_walk.h"
#include "scratch_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using velquist::scan::BglImage;

// Reads the group's records the way a decoder walks them, so that every position the walk hands
// on is read from; fails on some groups to drive the walk's failure stages.
bool read_group(const BglImage& image, std::int32_t group_pos, const std::string& name) {
    std::int64_t pos = static_cast<std::int64_t>(group_pos) + 16;
    const std::int64_t end = image.file_length();
    std::uint32_t sum = static_cast<std::uint32_t>(name.size());
    for (int record = 0; record < 64 && pos <= end; ++record) {
        const auto at = static_cast<std::int32_t>(pos);
        const std::int32_t id = velquist::scan::read_i32(image, at);
        const std::int64_t step =
            static_cast<std::int64_t>(velquist::scan::read_i32(image, at + 4)) + 8;
        sum += static_cast<std::uint32_t>(id) + velquist::scan::read_u8(image, at + 8);
        sum += static_cast<std::uint32_t>(velquist::scan::read_text(image, at + 8, 16).size());
        if (id == 0 || step <= 0) {
            break;
        }
        pos += step;
    }
    return (sum & 7) != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        (std::filesystem::path(velquist::fuzzing::scratch_folder("bgl")) / "fuzz.bgl").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto file = velquist::platform::RegularFile::open(path, velquist::platform::OpenMode::Read);
    if (!file) {
        __builtin_trap();
    }
    // The walk runs on whatever image the read left, walkable or not: the sanitizers judge how the
    // bytes were read. A walkable image must be the whole file.
    BglImage image;
    const velquist::scan::BglFileRead read = velquist::scan::read_bgl_file(*file, image);
    if (read == velquist::scan::BglFileRead::Walkable &&
        (image.bytes.size() != size + 1 || !std::equal(data, data + size, image.bytes.begin()))) {
        __builtin_trap();
    }
    static_cast<void>(velquist::scan::walk_bgl_image(image, read_group));
    return 0;
}
