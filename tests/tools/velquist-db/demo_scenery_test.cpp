// SPDX-License-Identifier: GPL-3.0-or-later
// The generated demo simulator folder scanned as the program scans it, and the velquist-db program
// run as a user runs it.
#include "support/temp_folder.h"
#include "velquist-db/dump_command.h"
#include "velquist-db/scan_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace velquist::tools {
namespace {

using testing::TempFolder;

// Checks the demo data through two routes. The first test calls the scan and dump functions
// directly: the scan writes a database into a temporary folder, the dump prints it as JSON, and
// the parsed records are looked up by airport name. The second goes through the shell and looks at
// exit codes alone. Streams are temporary files that contents() rewinds, reads and closes, so each
// can be read just once, after the command has finished.
std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) {
        text.append(buffer.data(), n);
    }
    std::fclose(f);
    return text;
}

TEST(DemoScenery, ScanAndDumpShowEveryAirportWithItsLayers) {
    TempFolder program;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The text after << is evaluated only on failure, so contents() closes err only then; on
    // success the two closes below do it.
    ASSERT_EQ(run_scan_command({VELQUIST_DEMO_SIM, program.str()}, out, err, false), 0)
        << contents(err);
    std::fclose(out);
    std::fclose(err);

    // Fresh streams keep what the scan printed out of the JSON parsed below.
    out = std::tmpfile();
    err = std::tmpfile();
    // An empty key asks for the whole database, printed as one array.
    ASSERT_EQ(run_dump_command(program.str(), "", out, err), 0);
    std::fclose(err);
    const nlohmann::json all = nlohmann::json::parse(contents(out));
    std::map<std::string, nlohmann::json> by_name;
    for (const auto& r : all) {
        by_name[r["name"]] = r;
    }
    // Records sharing a name would fall together in the map, so a size of 10 means ten different
    // names.
    ASSERT_EQ(by_name.size(), 10u);
    for (const char* name :
         {"Seattle Tacoma Intl", "Boeing Field King Co Intl", "Carlos Ibanez del Campo Intl",
          "Altlichtenwarth", "Keflavik", "Svalbard Longyear", "Velquist Demo Field",
          "Velquist Edge Field", "Velquist No Ident Strip", "Velquist Broken Radio"}) {
        // count() leaves the map as it is, whereas operator[] would insert a null entry for a
        // missing name.
        EXPECT_EQ(by_name.count(name), 1u) << name;
    }

    // Seattle: variation from the 2002 grid, headings folded into range, ILS on both ends.
    const auto& ksea = by_name["Seattle Tacoma Intl"];
    EXPECT_EQ(ksea["icao"], "KSEA");
    EXPECT_EQ(ksea["runway_count"], 3);
    EXPECT_EQ(ksea["runways"][0]["designator"], "16L");
    EXPECT_EQ(ksea["runways"][0]["mag_heading"], 162);
    // The reciprocal is the other end's heading: 162 + 180 = 342.
    EXPECT_EQ(ksea["runways"][0]["mag_heading_recip"], 342);
    EXPECT_EQ(ksea["runways"][0]["ils_freq"], "110.3");
    EXPECT_EQ(ksea["runways"][0]["ils_freq_recip"], "110.3");
    EXPECT_EQ(ksea["taxi_point_count"], 235);
    EXPECT_EQ(ksea["parking_count"], 81);
    EXPECT_EQ(ksea["taxi_path_count"], 288);
    EXPECT_EQ(ksea["freq_tower"], "119.9");

    // The made-up fields: every layer, and the decoder's edge cases.
    const auto& demo = by_name["Velquist Demo Field"];
    EXPECT_EQ(demo["freq_tower"], "118.3");
    for (const char* f : {"freq_clearance", "freq_ground", "freq_departure", "freq_approach",
                          "freq_center", "freq_atis"}) {
        EXPECT_NE(demo[f], "") << f;
    }
    // An ILS on the reciprocal end alone must not spill over to the first end.
    EXPECT_EQ(demo["runways"][1]["ils_freq"], "");
    EXPECT_EQ(demo["runways"][1]["ils_freq_recip"], "109.7");
    EXPECT_EQ(demo["parkings"][8]["label"], "12");
    const auto& edge = by_name["Velquist Edge Field"];
    // This runway crosses the 180th meridian: its ends keep longitudes of opposite sign instead of
    // running on past 180.
    EXPECT_GT(edge["runways"][0]["end1_lon"], 179.9);
    EXPECT_LT(edge["runways"][0]["end2_lon"], -179.9);
    EXPECT_EQ(edge["runways"][1]["designator"], "");
    EXPECT_EQ(edge["taxi_paths"][4]["name"], "Runway ");
    EXPECT_EQ(by_name["Velquist No Ident Strip"]["icao"], "");
    const auto& broken = by_name["Velquist Broken Radio"];
    EXPECT_EQ(broken["freq_tower"], "118.5");
    // A layer the record doesn't have is printed as null, not as an empty array.
    EXPECT_TRUE(broken["runways"].is_null());
}

int status_of(const std::string& arguments) {
    const std::string command = std::string(VELQUIST_DB) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // system() gives a wait status, not the exit code, so it has to be unpacked; a command ended
    // by a signal gives -1, which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VelquistDbProgram, ExitCodes) {
    TempFolder empty;
    EXPECT_EQ(status_of("--help"), 0);
    EXPECT_EQ(status_of("list --help"), 0);
    EXPECT_EQ(status_of(""), 2);
    EXPECT_EQ(status_of("frobnicate"), 2);
    EXPECT_EQ(status_of("list --no-such-option"), 2);
    // The options are valid here, so 3 comes from the folder without a database and not from the
    // usage errors that give 2.
    EXPECT_EQ(status_of("list --program-folder " + empty.str()), 3);
    EXPECT_EQ(status_of("dump KSEA --program-folder " + empty.str()), 3);
}

} // namespace
} // namespace velquist::tools
