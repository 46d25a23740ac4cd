// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/app_state.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::testing {

// A generated simulator folder FS2002/ (with a magdec.bgl of zero variation) and a program folder
// program/ side by side in a fresh
// temporary folder, for the scan driver, the picker and the end-to-end tests.
class SimWorld {
public:
    struct Area {
        std::string title;
        std::string local; // as written in scenery.cfg; empty writes no Local key
    };
    struct Airport {
        std::string icao;
        std::string name;
        double lat = 0;
        double lon = 0;
    };

    SimWorld();

    std::string fs_path() const { return (m_root.path() / "FS2002").string(); }
    std::string program_folder() const { return (m_root.path() / "program").string(); }
    const TempFolder& root() const { return m_root; }
    // The run's state as the first-run setup leaves it for this world.
    session::AppState first_run_state() const;

    // FS2002/scenery.cfg with a general section and one [Area.nnn] section per area.
    void write_library(const std::vector<Area>& areas) const;
    // A BGL file at a path under FS2002/ holding these airports in this name-list order.
    void write_bgl(std::string_view relative, const std::vector<Airport>& airports) const;
    void write_file(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;
    void make_folder(std::string_view relative) const;

private:
    TempFolder m_root;
};

// The bytes of a BGL file with these airports, each with its reference point and ICAO record.
std::vector<std::uint8_t> airport_bgl(const std::vector<SimWorld::Airport>& airports);

} // namespace velquist::testing
