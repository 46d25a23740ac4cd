// SPDX-License-Identifier: GPL-3.0-or-later
// The whole first-run scan over a generated world of FS2002's size, driven step after step
// without the picker's 5 ms pacing, next to merely reading the same files whole. The world is made
// once per process: 40 areas of 80 files (3,200), of which 400 carry 50 airports each (20,000)
// and the rest only other scenery, about 300 MB in all. After the first pass the files come from
// the page cache, so the figures compare the scan's own work with the cost of the reads.
#include "airportdb/airport_database.h"
#include "bench_scenery.h"
#include "bgl_writer/bgl_builder.h"
#include "platform/file_listing.h"
#include "session/app_state.h"
#include "session/scan_driver.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace velquist;

constexpr int area_count = 40;
constexpr int files_per_area = 80;
constexpr int facility_files_per_area = 10;
constexpr int airports_per_facility_file = 50;
constexpr std::size_t other_file_bytes = 100u << 10;
// A small taxiway network with parking spots in each airport.
constexpr int taxi_points = 20;

class World {
public:
    World()
        : m_dir(fs::temp_directory_path() / ("velquist-scan-world-" + std::to_string(::getpid()))) {
        fs::create_directories(m_dir / "program");
        std::string library = "[General]\r\nTitle=FS2002 World Scenery\r\n";
        // Other scenery: a header without a facility section, then bytes the scan never reads.
        std::vector<std::uint8_t> other = bgl_writer::BglBuilder().facility_position(0).build();
        other.resize(other_file_bytes, 0x3C);
        int airport = 0;
        for (int area = 0; area < area_count; ++area) {
            const std::string folder = "Scenery/Area" + std::to_string(area);
            library += "[Area." + std::to_string(100 + area) + "]\r\nTitle=Area " +
                       std::to_string(area) + "\r\nLocal=" + folder + "\r\nActive=TRUE\r\n";
            for (int file = 0; file < files_per_area; ++file) {
                const fs::path path = m_dir / "FS2002" / folder / "scenery" /
                                      ("file" + std::to_string(file) + ".bgl");
                if (file < facility_files_per_area) {
                    bgl_writer::BglBuilder builder;
                    for (int i = 0; i < airports_per_facility_file; ++i, ++airport) {
                        builder.add_airport("Airport " + std::to_string(airport),
                                            bench::medium_airport_records(airport, taxi_points));
                    }
                    bench::write_bytes(path, builder.build());
                } else {
                    bench::write_bytes(path, other);
                }
                m_bytes += static_cast<std::int64_t>(fs::file_size(path));
                m_files.push_back(path.string());
            }
        }
        std::ofstream(m_dir / "FS2002" / "scenery.cfg", std::ios::binary) << library;
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    std::string fs_path() const { return (m_dir / "FS2002").string(); }
    std::string program_folder() const { return (m_dir / "program").string(); }
    const std::vector<std::string>& files() const { return m_files; }
    std::int64_t bytes() const { return m_bytes; }

private:
    fs::path m_dir;
    std::vector<std::string> m_files;
    std::int64_t m_bytes = 0;
};

const World& world() {
    static const World instance;
    return instance;
}

class SilentView : public session::ScanView {
public:
    void show_status(std::string_view) override {}
    void show_progress(const session::ScanProgress&) override {}
};

void BM_ScanWorld(benchmark::State& bench) {
    const World& w = world();
    std::int32_t airports = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        fs::remove(fs::path(w.program_folder()) / "world_airports.dat");
        session::AppState state;
        state.program_folder = w.program_folder();
        state.first_run = true;
        SilentView view;
        session::ScanDriver driver(state, {w.fs_path()}, view);
        bench.ResumeTiming();
        driver.prepare();
        while (driver.scan_step() == session::ScanTick::Scanning) {
        }
        airports = driver.airport_count();
    }
    bench.counters["files"] = static_cast<double>(w.files().size());
    bench.counters["airports"] = airports;
    bench.counters["MB"] = static_cast<double>(w.bytes()) / (1 << 20);
    bench.counters["database_MB"] =
        static_cast<double>(fs::file_size(fs::path(w.program_folder()) / "world_airports.dat")) /
        (1 << 20);
    bench.SetBytesProcessed(bench.iterations() * w.bytes());
}
BENCHMARK(BM_ScanWorld)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: every file the scan handles, read whole into memory, nothing else.
void BM_ReadWorldFiles(benchmark::State& bench) {
    const World& w = world();
    std::vector<std::uint8_t> buffer;
    for (auto _ : bench) {
        for (const std::string& path : w.files()) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            std::fseek(file, 0, SEEK_END);
            buffer.resize(static_cast<std::size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
            std::fclose(file);
        }
    }
    bench.SetBytesProcessed(bench.iterations() * w.bytes());
}
BENCHMARK(BM_ReadWorldFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
