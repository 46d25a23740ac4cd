// SPDX-License-Identifier: GPL-3.0-or-later
// Resolving an area's Local value of a few thousand to a million characters, whose first folders
// exist under the simulator folder, or of hundreds of thousands of "." components: the cost should
// grow in proportion to the length.
#include "scan/scenery_library.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SimulatorFolder {
public:
    SimulatorFolder()
        : m_dir(fs::temp_directory_path() / ("velquist-long-local-" + std::to_string(::getpid()))) {
        fs::create_directories(m_dir / "Scenery" / "World" / "Scenery" / "World");
    }
    ~SimulatorFolder() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    SimulatorFolder(const SimulatorFolder&) = delete;
    SimulatorFolder& operator=(const SimulatorFolder&) = delete;

    std::string path() const { return m_dir.string(); }

private:
    fs::path m_dir;
};

void BM_ResolveLongLocal(benchmark::State& state) {
    static const SimulatorFolder folder;
    std::string local;
    while (local.size() < static_cast<std::size_t>(state.range(0))) {
        local += "Scenery\\World\\";
    }
    for (auto _ : state) {
        std::vector<velquist::scan::SceneryArea> areas = {{"Deep", local}};
        velquist::scan::resolve_area_folders(areas, folder.path(), {});
        benchmark::DoNotOptimize(areas);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ResolveLongLocal)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A Local value of "." components between existing folders, as a hostile library may write it: each
// "." is dropped by its text, so 400,000 of them cost a pass over 800 KB.
void BM_ResolveDotComponents(benchmark::State& state) {
    static const SimulatorFolder folder;
    std::string local = "Scenery\\";
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        local += ".\\";
    }
    local += "World";
    for (auto _ : state) {
        std::vector<velquist::scan::SceneryArea> areas = {{"Dots", local}};
        velquist::scan::resolve_area_folders(areas, folder.path(), {});
        benchmark::DoNotOptimize(areas);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ResolveDotComponents)
    ->RangeMultiplier(4)
    ->Range(25000, 400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
