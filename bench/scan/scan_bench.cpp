// SPDX-License-Identifier: GPL-3.0-or-later
// What one scan tick costs for a large file (signature check, load, walk) and what loading the
// variation grid costs, each next to merely reading the same bytes into memory. The files are read
// from the page cache after the first run.
#include "bgl_writer/bgl_builder.h"
#include "platform/regular_file.h"
#include "scan/bgl_file.h"
#include "scan/bgl_walk.h"
#include "scan/magdec_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using velquist::scan::BglImage;

constexpr int airports = 20000;
// 50 * 2^20, or 52,428,800 bytes: the size aimed at, which the per-airport share below is worked
// out from.
constexpr std::size_t facility_file_bytes = 50u << 20;

// A folder with the two files, made once per process and removed at its end.
class BenchFiles {
public:
    BenchFiles()
        : m_dir(fs::temp_directory_path() / ("velquist-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(m_dir);
        // The folder has to exist by now, as an ofstream creates the file but not its directory.
        write(bgl_path(), facility_file());
        // The parentheses matter: they make 65160 values of 321 each, where braces would ask for a
        // list of two elements.
        write(magdec_path(),
              velquist::bgl_writer::build_magdec(std::vector<std::int16_t>(65160, 321)));
    }
    // Runs when the static instance is destroyed at exit; the error code takes the place of an
    // exception if the folder cannot be removed.
    ~BenchFiles() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Two owners of one folder would mean that the first to go deletes the files under the other.
    BenchFiles(const BenchFiles&) = delete;
    BenchFiles& operator=(const BenchFiles&) = delete;

    std::string bgl_path() const { return (m_dir / "facilities.bgl").string(); }
    std::string magdec_path() const { return (m_dir / "magdec.bgl").string(); }

private:
    // 20,000 airports in one name list, each with records enough to make the file 50 MB.
    static std::vector<std::uint8_t> facility_file() {
        // Whole-number arithmetic: 52,428,800 / 20,000 gives 2621, and less 16 and 24 leaves 2581.
        // The record's payload below is 8 shorter, 2573 bytes. Raising the airport count shrinks
        // this share, and as the type is unsigned, a share under 40 would wrap to a huge size.
        const std::size_t per_airport = facility_file_bytes / airports - 16 - 24;
        const std::vector<std::uint8_t> records = velquist::bgl_writer::bgl_record(
            0x10003, std::vector<std::uint8_t>(per_airport - 8, 0x5A));
        velquist::bgl_writer::BglBuilder builder;
        for (int i = 0; i < airports; ++i) {
            // The names run from AIRPORT100000 to AIRPORT119999, so they are distinct and all 13
            // characters long. Each airport gets the same records.
            builder.add_airport("AIRPORT" + std::to_string(100000 + i), records);
        }
        return builder.build();
    }

    static void write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete when write returns. Binary mode keeps the bytes from being translated as
        // line ends.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    fs::path m_dir;
};

// The first caller pays for building and writing both files. The benchmarks ask for their path
// ahead of the loop, which keeps that out of the timing.
const BenchFiles& files() {
    static const BenchFiles instance;
    return instance;
}

std::int64_t file_size(const std::string& path) {
    return static_cast<std::int64_t>(fs::file_size(path));
}

// The baseline: the file read into memory in one piece, nothing else.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    // The length is the position after seeking to the end. The vector zeroes its bytes before
    // fread fills them, so the baseline includes that pass over memory as well.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    // Cuts the vector to what was really read, should that be less than the length.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

void BM_ReadFacilityFileBytes(benchmark::State& state) {
    const std::string path = files().bgl_path();
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_bytes(path));
    }
    state.SetBytesProcessed(state.iterations() * file_size(path));
}

// The file read as the scan reads it, into one image kept from run to run as the scan keeps it.
bool read_walkable(const std::string& path, BglImage& image) {
    auto file = velquist::platform::RegularFile::open(path, velquist::platform::OpenMode::Read);
    // The file is dereferenced only if it was opened. Any outcome of the read other than Walkable
    // counts as failure, so callers need a single test.
    return file &&
           velquist::scan::read_bgl_file(*file, image) == velquist::scan::BglFileRead::Walkable;
}

void BM_CheckAndLoadFacilityFile(benchmark::State& state) {
    const std::string path = files().bgl_path();
    BglImage image;
    for (auto _ : state) {
        if (!read_walkable(path, image)) {
            state.SkipWithError("no walkable file");
            break;
        }
        // Handing over the pointer is enough to keep the loaded bytes from being treated as
        // unused, without copying the image.
        benchmark::DoNotOptimize(image.bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * file_size(path));
}

void BM_WalkFacilityImage(benchmark::State& state) {
    const std::string path = files().bgl_path();
    // Read and converted once before the loop, so that only the walk over an image already in
    // memory is timed.
    const BglImage image = BglImage::from_file_bytes(read_bytes(path));
    for (auto _ : state) {
        int handled = 0;
        // The callback does no more than count, so the time is the walk's own and not that of
        // handling an airport.
        if (!velquist::scan::walk_bgl_image(image,
                                            [&](const BglImage&, std::int32_t, const std::string&) {
                                                ++handled;
                                                return true;
                                            })) {
            state.SkipWithError("the walk failed");
            break;
        }
        // A walk may report success and still have handed on too few airports, so the count is
        // compared with the 20,000 written.
        if (handled != airports) {
            state.SkipWithError("not every airport was handed on");
        }
        benchmark::DoNotOptimize(handled);
    }
    state.SetBytesProcessed(state.iterations() * file_size(path));
    // Gives airports per second beside the bytes per second.
    state.SetItemsProcessed(state.iterations() * airports);
}

// A whole tick's share of the scan for this file: check, load and walk.
void BM_CheckLoadAndWalkFacilityFile(benchmark::State& state) {
    const std::string path = files().bgl_path();
    BglImage image;
    for (auto _ : state) {
        // The same image is loaded again in each iteration, then walked, so this time should come
        // near the sum of the two separate benchmarks.
        if (!read_walkable(path, image)) {
            state.SkipWithError("no walkable file");
            break;
        }
        // Starts from zero for each walk; the total is passed to DoNotOptimize so that the
        // counting is not removed.
        int handled = 0;
        if (!velquist::scan::walk_bgl_image(image,
                                            [&](const BglImage&, std::int32_t, const std::string&) {
                                                ++handled;
                                                return true;
                                            })) {
            state.SkipWithError("the walk failed");
            break;
        }
        benchmark::DoNotOptimize(handled);
    }
    state.SetBytesProcessed(state.iterations() * file_size(path));
}

void BM_ReadMagdecBytes(benchmark::State& state) {
    // The baseline for BM_LoadMagVarGrid, which works on the same file: the difference is what
    // checking and converting the values costs.
    const std::string path = files().magdec_path();
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_bytes(path));
    }
    state.SetBytesProcessed(state.iterations() * file_size(path));
}

void BM_LoadMagVarGrid(benchmark::State& state) {
    const std::string path = files().magdec_path();
    // One grid is loaded over and over, so constructing it is not part of the time.
    velquist::geo::MagVarGrid grid;
    for (auto _ : state) {
        if (!velquist::scan::load_magvar_grid(grid, path)) {
            state.SkipWithError("grid not loaded");
        }
        benchmark::DoNotOptimize(grid);
    }
    state.SetBytesProcessed(state.iterations() * file_size(path));
}

void BM_MagneticVariationLookup(benchmark::State& state) {
    velquist::geo::MagVarGrid grid;
    // Every cell holds the same value, so the lookup needs no file and the result does not hinge
    // on the place asked for.
    grid.values.fill(1000);
    double lon = -180;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velquist::geo::magnetic_variation(grid, 47.4, lon));
        // Steps the longitude so that successive lookups ask for different places. From -180, 972
        // steps reach 179.64 and the next 180.01, which is looked up once before the sweep starts
        // again at -180: a round of 974 lookups.
        lon = lon >= 180 ? -180 : lon + 0.37;
    }
}

// Benchmarks run in the order of registration, so each plain read is reported just ahead of the
// work to be compared with it. Keep the units within a group alike, or the rows cannot be compared
// at a glance.
BENCHMARK(BM_ReadFacilityFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAndLoadFacilityFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkFacilityImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckLoadAndWalkFacilityFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMagdecBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadMagVarGrid)->Unit(benchmark::kMicrosecond);
// With no unit set, the time is reported in nanoseconds, which suits a single lookup.
BENCHMARK(BM_MagneticVariationLookup);

} // namespace
