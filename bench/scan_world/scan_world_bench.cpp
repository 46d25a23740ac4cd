// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run scan over a generated world of FS2002's size next to merely reading, in the same
// run, the bytes the scan has to read: the whole of every file with a facility section, the head
// of every other. Warm (the page cache holds the world), on one thread and with a worker thread per
// core, and cold (the world's files dropped from the cache first). The scan's time is taken to its
// last file stored; the finish, which flushes the database to the disk, is given beside it. Also
// measured: the scan paced as the picker paces it (files for 4 ms per tick of its 5 ms timer)
// against the headless one, and the peak resident size of a process that only scans against the
// largest file plus 64 MiB.
//
//   scan_world_bench [--files N] [--large MIB] [--runs N] [--no-paced] [--cache DIR]
//
// The default world: 3,000 files in 30 areas, 1,600 of them with a facility section holding 20,000
// airports, about 600 MiB, with names in mixed letter case. --files scales it down for quick runs;
// --large adds one signature file of that many MiB, so that the peak is measured against a file
// that dwarfs the rest.
#include "bench_scenery.h"
#include "bgl_writer/bgl_builder.h"
#include "scan/bgl_file.h"
#include "session/app_state.h"
#include "session/scan_driver.h"
#include "session/scan_tick.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace velquist;
using Clock = std::chrono::steady_clock;

constexpr int files_per_area = 100;
// 8 files in 15 hold airports (1,600 of 3,000); the others are scenery of other kinds, BGL files
// all the same, with the signature and no facility section.
constexpr int signature_share = 8;
constexpr int share_of = 15;
constexpr std::size_t file_bytes = 205u << 10;
// A medium taxiway network with parking spots in each airport.
constexpr int taxi_points = 40;
constexpr auto tick = std::chrono::milliseconds(5);

struct Options {
    int files = 3000;
    int large_mib = 0;
    int runs = 3;
    bool paced = true;
    fs::path cache = VELQUIST_BENCH_CACHE;
};

// Names as a library copied from many sources has them: upper, lower and mixed case.
std::string file_name(int index) {
    const std::string number = std::to_string(10000 + index);
    switch (index % 3) {
    case 0:
        return "AP" + number + ".BGL";
    case 1:
        return "ap" + number + ".bgl";
    default:
        return "Ap" + number + ".Bgl";
    }
}

// A signature file's airports: 20,000 over 1,600 files at full size, 12 or 13 in each.
int airports_in(int signature_index) {
    return 12 + signature_index % 2;
}

void generate(const fs::path& dir, int file_count, int large_mib) {
    fs::remove_all(dir);
    fs::create_directories(dir / "program");
    std::vector<std::int16_t> variation(geo::MagVarGrid{}.values.size());
    for (std::size_t i = 0; i < variation.size(); ++i) {
        variation[i] = static_cast<std::int16_t>(static_cast<int>(i % 4000) - 2000);
    }
    bench::write_bytes(dir / "FS2002" / "Scenery" / "magdec.bgl",
                       bgl_writer::build_magdec(variation));
    std::string library = "[General]\r\nTitle=FS2002 World Scenery\r\n";
    std::vector<std::uint8_t> other = bgl_writer::BglBuilder().facility_position(0).build();
    other.resize(file_bytes, 0x3C);
    int airport = 0;
    int signature_files = 0;
    for (int file = 0; file < file_count; ++file) {
        const int area = file / files_per_area;
        const std::string folder = "Scenery/World" + std::to_string(area);
        if (file % files_per_area == 0) {
            library += "[Area." + std::to_string(100 + area) + "]\r\nTitle=World " +
                       std::to_string(area) + "\r\nLocal=" + folder + "\r\nActive=TRUE\r\n";
        }
        const fs::path path =
            dir / "FS2002" / folder / (area % 2 ? "SCENERY" : "scenery") / file_name(file);
        if (file % share_of >= signature_share) {
            bench::write_bytes(path, other);
            continue;
        }
        bgl_writer::BglBuilder builder;
        for (int i = 0; i < airports_in(signature_files); ++i, ++airport) {
            builder.add_airport("Airport " + std::to_string(airport),
                                bench::medium_airport_records(airport, taxi_points));
        }
        ++signature_files;
        std::vector<std::uint8_t> bytes = builder.build();
        bytes.resize(std::max(bytes.size(), file_bytes), 0x5A);
        bench::write_bytes(path, bytes);
    }
    if (large_mib > 0) {
        bgl_writer::BglBuilder builder;
        for (int i = 0; i < airports_in(signature_files); ++i, ++airport) {
            builder.add_airport("Airport " + std::to_string(airport),
                                bench::medium_airport_records(airport, taxi_points));
        }
        std::vector<std::uint8_t> bytes = builder.build();
        bytes.resize(static_cast<std::size_t>(large_mib) << 20, 0x5A);
        bench::write_bytes(dir / "FS2002" / "Scenery" / "World0" / "scenery" / "LARGE.BGL", bytes);
    }
    std::ofstream(dir / "FS2002" / "scenery.cfg", std::ios::binary) << library;
    std::ofstream(dir / "complete") << airport << "\n";
}

// Made in a child process, so that the generator's memory is not counted as the scan's.
void ensure_world(const fs::path& dir, int file_count, int large_mib) {
    if (fs::exists(dir / "complete")) {
        return;
    }
    std::printf("generating %d files into %s ...\n", file_count, dir.c_str());
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        generate(dir, file_count, large_mib);
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(dir / "complete")) {
        std::fprintf(stderr, "generating the world failed\n");
        std::exit(1);
    }
}

// A file and what of it the scan needs: all of it when its header has a facility section to walk,
// otherwise the head that tells so.
struct NeededRead {
    fs::path path;
    std::uint64_t bytes = 0;
};

struct WorldFiles {
    std::vector<NeededRead> needed;
    std::uint64_t needed_bytes = 0;
    std::uint64_t all_bytes = 0;
    std::uint64_t largest = 0;
    int count = 0;
    int walkable = 0;
};

std::int32_t word_at(const std::vector<char>& head, std::size_t pos) {
    std::int32_t value = 0;
    if (pos + sizeof value <= head.size()) {
        std::memcpy(&value, head.data() + pos, sizeof value);
    }
    return value;
}

WorldFiles world_files(const fs::path& fs_dir) {
    WorldFiles files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs_dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "scenery.cfg") {
            continue;
        }
        const std::uint64_t size = entry.file_size();
        ++files.count;
        files.all_bytes += size;
        files.largest = std::max(files.largest, size);
        std::vector<char> head(160);
        std::ifstream(entry.path(), std::ios::binary).read(head.data(), 160);
        const bool walkable = static_cast<std::uint32_t>(word_at(head, 118)) == 0x87654321 &&
                              word_at(head, 144) == 1 && word_at(head, 156) > 0;
        files.walkable += walkable ? 1 : 0;
        const std::uint64_t needed =
            walkable ? size : std::min<std::uint64_t>(size, scan::bgl_head_length);
        files.needed.push_back({entry.path(), needed});
        files.needed_bytes += needed;
    }
    return files;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor: what the scan needs of each file read into memory with plain reads.
double raw_read(const WorldFiles& files) {
    std::vector<char> buffer;
    const auto start = Clock::now();
    std::uint64_t total = 0;
    for (const NeededRead& read : files.needed) {
        std::FILE* file = std::fopen(read.path.c_str(), "rb");
        if (file == nullptr) {
            continue;
        }
        buffer.resize(static_cast<std::size_t>(read.bytes));
        total += std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
    }
    const double elapsed = seconds_since(start);
    if (total != files.needed_bytes) {
        std::fprintf(stderr, "read %llu bytes of %llu\n", static_cast<unsigned long long>(total),
                     static_cast<unsigned long long>(files.needed_bytes));
    }
    return elapsed;
}

// A second floor, for what the scan cannot leave out either: the plain read, and the database's
// bytes written behind it into a new file, a MiB at a time, as the scan's writer does (without
// its flush to the disk, which the scan's files time leaves out too).
double raw_read_and_write(const WorldFiles& files, const fs::path& file, std::uint64_t bytes) {
    const std::vector<char> block(std::size_t{1} << 20, 0x5A);
    const auto start = Clock::now();
    raw_read(files);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    for (std::uint64_t left = bytes; out != nullptr && left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (::write(::fileno(out), block.data(), n) != static_cast<ssize_t>(n)) {
            std::fprintf(stderr, "writing %s failed\n", file.c_str());
            break;
        }
        left -= n;
    }
    if (out != nullptr) {
        std::fclose(out);
    }
    const double elapsed = seconds_since(start);
    fs::remove(file);
    return elapsed;
}

// Notes when the last file was stored (its step moves the bar): the scan without its finish, which
// flushes the database to the disk.
class TimingView : public session::ScanView {
public:
    void show_status(std::string_view) override {}
    void show_progress(const session::ScanProgress&) override { last_file = Clock::now(); }
    Clock::time_point last_file;
};

struct ScanRun {
    double seconds = 0;
    // Up to the last file stored.
    double files_seconds = 0;
    int ticks = 0;
    std::int32_t airports = 0;
};

enum class Pacing { None, PickerTimer };

// The scan from preparation to the finishing tick, its steps at once or, paced, in the picker's
// ticks (files for 4 ms per tick of its 5 ms timer): a tick that overruns delays the next one, as
// a timer's late tick does. `jobs` above 1 reads and decodes on worker threads.
ScanRun run_scan(const fs::path& dir, Pacing pacing, unsigned jobs) {
    fs::remove(dir / "program" / "world_airports.dat");
    session::AppState state;
    state.program_folder = (dir / "program").string();
    state.first_run = true;
    TimingView view;
    session::ScanDriver driver(state, {(dir / "FS2002").string()}, view,
                               airportdb::DatabaseAppender::unlimited, jobs);
    ScanRun run;
    const auto start = Clock::now();
    auto due = start + tick;
    driver.prepare();
    ++run.ticks;
    session::ScanTick result = session::ScanTick::Scanning;
    while (result == session::ScanTick::Scanning) {
        if (pacing == Pacing::PickerTimer) {
            std::this_thread::sleep_until(due);
            due = std::max(due + tick, Clock::now());
            result = session::run_scan_tick(driver, Clock::now);
        } else {
            result = driver.scan_step();
        }
        ++run.ticks;
    }
    run.seconds = seconds_since(start);
    run.files_seconds = std::chrono::duration<double>(view.last_file - start).count();
    run.airports = driver.airport_count();
    return run;
}

// Drops the world's files from the page cache, so that the next read comes from the disk; only
// this benchmark's own files, not the machine's whole cache.
void drop_from_cache(const WorldFiles& files) {
    for (const NeededRead& read : files.needed) {
        const int fd = ::open(read.path.c_str(), O_RDONLY);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

// A scan alone in a fresh process, so that neither the raw read's buffer nor the world's listing
// is counted in its peak resident size.
std::uint64_t peak_of_scan(const fs::path& dir) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        run_scan(dir, Pacing::None, 1);
        std::_Exit(0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) << 10;
}

double mib(std::uint64_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--files" && i + 1 < argc) {
            options.files = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--large" && i + 1 < argc) {
            options.large_mib = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--cache" && i + 1 < argc) {
            options.cache = argv[++i];
        } else if (arg == "--no-paced") {
            options.paced = false;
        } else {
            std::fprintf(stderr, "usage: scan_world_bench [--files N] [--large MIB] [--runs N] "
                                 "[--no-paced] [--cache DIR]\n");
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    const fs::path dir =
        options.cache /
        ("scan-world-v2-" + std::to_string(options.files) +
         (options.large_mib > 0 ? "-large" + std::to_string(options.large_mib) : ""));
    ensure_world(dir, options.files, options.large_mib);
    const WorldFiles files = world_files(dir / "FS2002");
    std::printf("world: %d files, %.1f MiB, largest %.2f MiB; %d with a facility section; the "
                "scan needs %.1f MiB of it\n",
                files.count, mib(files.all_bytes), mib(files.largest), files.walkable,
                mib(files.needed_bytes));

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    raw_read(files); // warms the page cache
    double best_read = 1e9;
    double best_read_write = 1e9;
    ScanRun one{1e9, 1e9};
    ScanRun all{1e9, 1e9};
    const fs::path database = dir / "program" / "world_airports.dat";
    for (int run = 0; run < options.runs; ++run) {
        best_read = std::min(best_read, raw_read(files));
        const ScanRun a = run_scan(dir, Pacing::None, 1);
        best_read_write =
            std::min(best_read_write, raw_read_and_write(files, dir / "program" / "floor.tmp",
                                                         fs::file_size(database)));
        const ScanRun b = run_scan(dir, Pacing::None, cores);
        one = a.files_seconds < one.files_seconds ? a : one;
        all = b.files_seconds < all.files_seconds ? b : all;
    }
    std::printf("airports: %d (%d with %u jobs), steps: %d\n", one.airports, all.airports, cores,
                one.ticks);
    std::printf("warm, best of %d: plain read %.3f s; read and the database's %.1f MiB written "
                "%.3f s\n",
                options.runs, best_read, mib(fs::file_size(database)), best_read_write);
    std::printf("  one thread:  files %.3f s = %.2f x the read (goal 1.5), %.2f x read and "
                "write; with the finish %.3f s\n",
                one.files_seconds, one.files_seconds / best_read,
                one.files_seconds / best_read_write, one.seconds);
    std::printf("  %2u threads:  files %.3f s = %.2f x the read (goal 0.5), %.2f x read and "
                "write; with the finish %.3f s\n",
                cores, all.files_seconds, all.files_seconds / best_read,
                all.files_seconds / best_read_write, all.seconds);

    drop_from_cache(files);
    const double cold_read = raw_read(files);
    drop_from_cache(files);
    const ScanRun cold = run_scan(dir, Pacing::None, 1);
    drop_from_cache(files);
    const ScanRun cold_all = run_scan(dir, Pacing::None, cores);
    std::printf("cold: plain read %.3f s; one thread files %.3f s = %.2f x (goal 1.2); "
                "%u threads %.3f s = %.2f x\n",
                cold_read, cold.files_seconds, cold.files_seconds / cold_read, cores,
                cold_all.files_seconds, cold_all.files_seconds / cold_read);

    std::printf("peak resident of a scan: %.1f MiB  (largest file + 64 MiB: %.1f MiB)\n",
                mib(peak_of_scan(dir)), mib(files.largest) + 64);

    if (options.paced) {
        const ScanRun paced = run_scan(dir, Pacing::PickerTimer, 1);
        std::printf("the window's scan (4 ms of files per 5 ms tick): files %.3f s over %d "
                    "ticks, %.2f x the headless one-thread scan\n",
                    paced.files_seconds, paced.ticks, paced.files_seconds / one.files_seconds);
    }
    std::printf("database: %s\n", (dir / "program" / "world_airports.dat").c_str());
    return 0;
}
