// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the scenery library reader as the content of scenery.cfg, read from the
// file as the scan reads it: line-end normalisation through the temporary file, headers and keys,
// and the folder resolution of the first areas.
#include "scan/scenery_library.h"
#include "scratch_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A small simulator folder, so that resolution finds some folders and misses others.
const std::string& simulator_folder() {
    static const std::string folder = [] {
        const std::filesystem::path root = velquist::fuzzing::scratch_folder("scenery");
        std::error_code ec;
        std::filesystem::create_directories(root / "FS2002" / "Scenery" / "World" / "Scenery", ec);
        std::filesystem::create_directories(root / "FS2002" / "Addon" / "scenery", ec);
        return (root / "FS2002").string();
    }();
    return folder;
}

const std::string& program_folder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::path(simulator_folder()).parent_path() / "program";
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return path.string();
    }();
    return folder;
}

// Resolution asks the file system for every area; a few areas cover its rules without letting a
// large input turn every run into thousands of directory lookups.
constexpr std::size_t resolved_areas = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(std::filesystem::path(simulator_folder()) / "scenery.cfg",
                          std::ios::binary | std::ios::trunc);
        out.write(raw.data(), static_cast<std::streamsize>(raw.size()));
    }
    const auto read = velquist::scan::read_library_text(program_folder(), simulator_folder());
    const std::string text = velquist::scan::normalise_line_ends(raw);
    // The round trip through the temporary file gives the text normalised in memory.
    if (!read || *read != text) {
        __builtin_trap();
    }
    // Every line end of the normalised text is CR LF.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool bad_cr = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
        const bool bad_lf = text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
        if (bad_cr || bad_lf) {
            __builtin_trap();
        }
    }
    std::vector<velquist::scan::SceneryArea> areas = velquist::scan::parse_scenery_library(text);
    if (areas.size() > velquist::scan::max_scenery_areas) {
        __builtin_trap();
    }
    if (areas.size() > resolved_areas) {
        areas.resize(resolved_areas);
    }
    velquist::scan::resolve_area_folders(areas, simulator_folder(),
                                         {"c:", "d: [fs disk]", "e: [\\\\server\\share]"});
    return 0;
}
