// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the picker's list from a database of 30,000 airports: the walk over the record heads,
// the model reset behind the drop-down, and the whole preparation tick of a picker that lists the
// database, on Qt's offscreen platform.
#include "airportdb/airport_database.h"
#include "picker/airport_list_model.h"
#include "picker/picker_window.h"
#include "run_benchmarks.h"
#include "session/app_state.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace velquist;

// Also the row count the picker must reach. Keep it at 100,000 or below, or the codes made from
// the index repeat.
constexpr int airport_count = 30000;

// A program folder whose database holds 30,000 records with a runway each, made once.
class Database {
public:
    // The process id in the folder's name keeps two runs at the same time apart.
    Database()
        : m_dir(fs::temp_directory_path() /
                ("velquist-picker-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(m_dir);
        for (int i = 0; i < airport_count; ++i) {
            airportdb::AirportRecord record;
            // Adding 100000 and cutting the first digit pads the index to five places: 7 becomes
            // "100007", then "00007", and the code is "K00007".
            record.icao = 'K' + std::to_string(100000 + i).substr(1);
            record.name = "Municipal Airport Number " + std::to_string(i);
            record.latitude = 40 + i * 1e-4;
            record.runways.present = true;
            record.runways.elements.resize(2);
            record.runways.elements[0].designator = "09";
            record.runways.elements[0].designator_recip = "27";
            record.runway_count = 1;
            // A record that cannot be written stops the program, so that no time is ever reported
            // for a shorter list.
            if (!airportdb::append_airport(folder(), record)) {
                throw std::runtime_error("cannot write the benchmark's database in " + folder());
            }
        }
    }
    // Runs at the program's end, since the one instance is static. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    ~Database() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // A copy's destructor would remove the folder while the original still uses it.
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    std::string folder() const { return m_dir.string(); }

private:
    fs::path m_dir;
};

// Built on the first call and shared by the benchmarks after that. Each of them calls it before
// its loop, so writing the records is not timed.
const Database& database() {
    static const Database instance;
    return instance;
}

void BM_ListAirports(benchmark::State& bench) {
    const std::string folder = database().folder();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(airportdb::list_airports(folder));
    }
    bench.SetItemsProcessed(bench.iterations() * airport_count);
}
BENCHMARK(BM_ListAirports)->Unit(benchmark::kMillisecond);

void BM_FillModelBehindTheDropDown(benchmark::State& bench) {
    std::vector<std::string> lines;
    // The lines, such as "K00007 - Municipal Airport Number 7", are put together once, outside the
    // timing.
    for (const auto& head : airportdb::list_airports(database().folder())) {
        lines.push_back(head.icao + " - " + head.name);
    }
    // Declared before the combo box that shows it, so that the model is destroyed after it.
    picker::AirportListModel model;
    QComboBox combo;
    combo.setEditable(true);
    combo.setModel(&model);
    combo.show();
    for (auto _ : bench) {
        model.set_lines(lines);
        // Handles the events the reset has queued within the same iteration, so that the visible
        // box's share is counted too.
        QApplication::processEvents();
    }
    bench.SetItemsProcessed(bench.iterations() * airport_count);
}
BENCHMARK(BM_FillModelBehindTheDropDown)->Unit(benchmark::kMillisecond);

// A fresh picker from its opening to "Done": preparation tick, listing, model, repaints.
void BM_PickerListsTheDatabase(benchmark::State& bench) {
    session::AppState state;
    state.program_folder = database().folder();
    state.settings.fs_path = database().folder();
    for (auto _ : bench) {
        auto* window = new picker::PickerWindow(state, {}, [] {});
        window->show();
        // With a zero interval the tick is due as soon as qWaitFor below turns the event loop, so
        // no idle delay enters the time.
        window->read_sceneries_paths().start(0);
        auto* status = window->findChild<QLineEdit*>(QStringLiteral("status_box"));
        // The status text is the signal that the list is ready; after 60 seconds without it, done
        // is false.
        const bool done =
            QTest::qWaitFor([&] { return status->text() == QStringLiteral("Done"); }, 60000);
        // Checking the result and destroying the window are left out of the time. The clock must
        // run again before the next iteration.
        bench.PauseTiming();
        if (!done || window->airports().rowCount() != airport_count) {
            bench.SkipWithError("the list is incomplete");
        }
        // With the attribute off, closing during destruction cannot queue a second deletion of the
        // window deleted here.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete window;
        bench.ResumeTiming();
    }
    bench.SetItemsProcessed(bench.iterations() * airport_count);
}
BENCHMARK(BM_PickerListsTheDatabase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when QApplication is constructed, so the variable has to be set
    // before that. A value given by the caller is kept; an empty one counts as not given.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return velquist::bench::run_benchmarks(argc, argv);
}
