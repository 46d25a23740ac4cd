// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding throughput over a scenery file of 2,000 airports (a few of them hubs), and the database
// walks the picker and the chart rely on, over 30,000 airports. Files are read from the page cache
// after the first iteration.
#include "airportdb/airport_database.h"
#include "airportdb/airport_decoder.h"
#include "airportdb/airport_lookup.h"
#include "airportdb/airport_record_codec.h"
#include "airportdb/database_file.h"
#include "bgl_writer/bgl_builder.h"
#include "bgl_writer/facility_records.h"
#include "platform/paths.h"
#include "scan/bgl_walk.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace velquist;
using namespace velquist::bgl_writer;

// Times the steps between raw scenery bytes and a loaded airport record, on generated data.
// airport_records makes one airport's records from its index, so every run works on the same
// input. scenery_file packs such airports into an image that the decode benchmarks walk in memory,
// while Database decodes and encodes them itself and writes the file that the list, find and load
// benchmarks read. Both are built once, on first use, behind a function with a static local, and
// are shared read-only. The benchmarks fetch them before their timing loops, so building them is
// not counted.
constexpr int file_airports = 2000;
constexpr int hubs_in_file = 5;
constexpr int database_airports = 30000;
constexpr int hubs_in_database = 20;

// An airport's records: `runways` runways with an ILS at each end, `network` taxiway points and
// as many paths, `parkings` parking spots, all seven frequencies.
std::vector<std::uint8_t> airport_records(int index, int runways, int network, int parkings) {
    // The index alone fixes the position. Latitude runs from -60 to 59.9 and longitude from -179
    // to 178.9, so neither reaches a pole or the date line. The two cycles of 1,200 and 3,580
    // steps coincide only after 214,800 airports, so no two airports of one data set share a
    // position.
    const double lat = -60 + (index % 1200) * 0.1;
    const double lon = -179 + (index % 3580) * 0.1;
    // Codes run from K1000 to K9999 and repeat every 9,000 airports, so in the larger database a
    // code alone does not single out an airport: indexes 2999 and 29999 both get K3999.
    std::vector<std::uint8_t> records =
        concat({airport_header_record(latitude_raw(lat), angle_raw(lon), 100),
                icao_record('K' + std::to_string(1000 + index % 9000))});
    auto append = [&records](const std::vector<std::uint8_t>& more) {
        records.insert(records.end(), more.begin(), more.end());
    };
    for (int service : {1, 5, 6, 7, 8, 9, 10}) {
        append(com_record(frequency_word(118 + service * 0.25), service));
    }
    // Runways lie 0.001 degrees of latitude apart, roughly 111 m, each turned 9 degrees from the
    // one before. Numbers run from 1 to 36 and then start again, so with 40 runways r = 36 gets
    // number 1 a second time.
    for (int r = 0; r < runways; ++r) {
        RunwayFields f;
        f.latitude = latitude_raw(lat + r * 0.001);
        f.longitude = angle_raw(lon);
        f.heading = angle_raw(r * 9.0);
        f.length_ft = 9000;
        f.width_ft = 150;
        f.letter_code = r % 4;
        f.number = 1 + r % 36;
        append(runway_record(f));
        append(ils_record({f.heading, frequency_word(110.3), 4}));
        append(ils_record({angle_raw(r * 9.0 + 180), frequency_word(111.7), 4}));
    }
    std::vector<TaxiPointEntry> points;
    std::vector<TaxiPathEntry> paths;
    // Points fill rows of 60, spaced 40 apart: 3,000 points make 50 rows and 60 points make one.
    // Each path joins a point to the next, and the modulo closes the ring, so the last point leads
    // back to point 0.
    for (int i = 0; i < network; ++i) {
        const int row = i / 60;
        points.push_back(
            {0, static_cast<float>((i % 60) * 40 - 1200), static_cast<float>(row * 40 - 1000)});
        // Every seventh path is of type 1 and carries a number below `runways`; the others are of
        // type 0 and carry a number below 50, the count of names made further down. With 40
        // runways, i = 7 gives {1, 7, 8, 7} and i = 8 gives {0, 8, 9, 8}. `runways` must not be 0
        // when there is a network, because of the modulo.
        paths.push_back(
            {i % 7 == 0 ? 1 : 0, i, (i + 1) % network, i % 7 == 0 ? i % runways : i % 50});
    }
    std::vector<ParkingSpotEntry> spots;
    for (int i = 0; i < parkings; ++i) {
        spots.push_back(
            {static_cast<float>(i * 3 - 600), 900, 25, parking_name_word(12 + i % 26, i)});
    }
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i) {
        names.push_back('T' + std::to_string(i));
    }
    append(taxiway_group_record(
        {point_block(points), parking_block(spots), path_block(paths), names_block(names)}));
    return records;
}

std::vector<std::uint8_t> scenery_file() {
    BglBuilder builder;
    for (int i = 0; i < file_airports; ++i) {
        // 2,000 / 5 makes every 400th airport a hub: 0, 400, 800, 1200 and 1600.
        const bool hub = i % (file_airports / hubs_in_file) == 0;
        builder.add_airport("Airport " + std::to_string(i), hub ? airport_records(i, 40, 3000, 400)
                                                                : airport_records(i, 2, 60, 10));
    }
    return builder.build();
}

// A program folder that is removed at the end of the process.
class ProgramFolder {
public:
    // The tag keeps the folders of one process apart, and the process id keeps two runs at the
    // same time from sharing one.
    explicit ProgramFolder(const std::string& tag)
        : m_dir(fs::temp_directory_path() /
                ("velquist-bench-" + tag + "-" + std::to_string(::getpid()))) {
        fs::create_directories(m_dir);
    }
    ~ProgramFolder() {
        // The error_code overload reports a failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // A copy would delete the same folder in its own destructor while the other object still used
    // it.
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::string str() const { return m_dir.string(); }
    void remove_database() const {
        // A database that is not there yet is no error, so this can also be called before the
        // first one is written.
        std::error_code ec;
        fs::remove(m_dir / std::string(airportdb::database_file_name), ec);
    }

private:
    fs::path m_dir;
};

const scan::BglImage& scenery_image() {
    static const scan::BglImage image = scan::BglImage::from_file_bytes(scenery_file());
    return image;
}

// Walk and decode only: the records are built but not written.
void BM_DecodeFileInMemory(benchmark::State& state) {
    const scan::BglImage& image = scenery_image();
    const geo::MagVarGrid grid;
    std::size_t runways = 0;
    for (auto _ : state) {
        // The callback returns true for every airport, so a false result comes from the walk
        // itself. SkipWithError does not leave the timing loop, hence the break after it.
        if (!scan::walk_bgl_image(
                image, [&](const scan::BglImage& i, std::int32_t pos, const std::string& name) {
                    const auto record = airportdb::decode_airport(i, pos, name, grid);
                    runways += static_cast<std::size_t>(record.runway_count);
                    return true;
                })) {
            state.SkipWithError("the walk failed");
            break;
        }
    }
    // Summing a decoded field and handing over the sum gives the decoding a result that the
    // compiler cannot drop.
    benchmark::DoNotOptimize(runways);
    state.SetItemsProcessed(state.iterations() * file_airports);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.bytes.size()));
}
BENCHMARK(BM_DecodeFileInMemory)->Unit(benchmark::kMillisecond);

// The scan's own work on a file in memory, without reading or writing: every airport decoded into
// one record and encoded behind the others, as scan_bgl_file does before the records are stored.
void BM_DecodeAndEncodeFileAsTheScanDoes(benchmark::State& state) {
    const scan::BglImage& image = scenery_image();
    const geo::MagVarGrid grid;
    std::size_t bytes = 0;
    for (auto _ : state) {
        airportdb::EncodedRecords records;
        // Declared outside the callback, so that one record object is filled again for each
        // airport instead of being constructed 2,000 times.
        airportdb::AirportRecord record;
        // The largest possible room, so that the size limit does not end the walk early.
        std::uint64_t room = UINT64_MAX;
        if (!scan::walk_bgl_image(
                image, [&](const scan::BglImage& i, std::int32_t pos, const std::string& name) {
                    airportdb::decode_airport(i, pos, name, grid, record);
                    return records.add(record, room);
                })) {
            state.SkipWithError("the walk failed");
            break;
        }
        // Assigned, not added up, so the counter shows the size for one file however many
        // iterations run.
        bytes = records.size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * file_airports);
    state.counters["records_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_DecodeAndEncodeFileAsTheScanDoes)->Unit(benchmark::kMillisecond);

// What a scan tick does with the file: every airport decoded and appended to the database.
void BM_DecodeFileIntoDatabase(benchmark::State& state) {
    const scan::BglImage& image = scenery_image();
    const ProgramFolder folder("decode");
    const geo::MagVarGrid grid;
    std::uint64_t room = UINT64_MAX;
    for (auto _ : state) {
        // Removing the old file and opening the appender are not timed, and each iteration starts
        // without a database. The appender of the iteration before has already gone out of scope
        // here; its destruction falls inside the timed part.
        state.PauseTiming();
        folder.remove_database();
        airportdb::DatabaseAppender database(
            platform::join_path(folder.str(), airportdb::database_file_name));
        state.ResumeTiming();
        if (!scan::walk_bgl_image(
                image, [&](const scan::BglImage& i, std::int32_t pos, const std::string& name) {
                    airportdb::AirportRecord record = airportdb::decode_airport(i, pos, name, grid);
                    // Any outcome other than Yes makes the callback return false, so an airport
                    // that was not stored does not count as a success.
                    return airportdb::append_airport_to(database, record, room) ==
                           airportdb::Appended::Yes;
                })) {
            state.SkipWithError("the walk failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * file_airports);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.bytes.size()));
    state.counters["database_MB"] =
        static_cast<double>(fs::file_size(fs::path(folder.str()) / "world_airports.dat")) / 1e6;
}
BENCHMARK(BM_DecodeFileIntoDatabase)->Unit(benchmark::kMillisecond);

// 30,000 decoded airports written in one piece, the hubs spread among them.
struct Database {
    ProgramFolder folder{"database"};
    std::string last_line;
    std::int32_t largest_position = 0;
    std::size_t largest_size = 0;
    std::uint64_t bytes = 0;

    Database() {
        const geo::MagVarGrid grid;
        std::vector<std::uint8_t> file;
        for (int i = 0; i < database_airports; ++i) {
            // 30,000 / 20 puts a hub in every 1,500 airports, at 7, 1507 and so on up to 28507.
            // The last airport, 29999, is therefore a small one, which keeps the load in the
            // last-airport benchmarks small.
            const bool hub = i % (database_airports / hubs_in_database) == 7;
            const scan::BglImage image = scan::BglImage::from_file_bytes(
                concat({std::vector<std::uint8_t>(16, 0),
                        hub ? airport_records(i, 40, 3000, 400) : airport_records(i, 2, 60, 10)}));
            airportdb::AirportRecord record =
                airportdb::decode_airport(image, 0, "Airport " + std::to_string(i), grid);
            // Positions in the database count from 1, so the first record starts at 1 and not at
            // 0. They are 32-bit, which limits how far the data set can grow.
            const auto start = static_cast<std::int32_t>(file.size() + 1);
            // The record is encoded twice: once to learn its size, then again with next_pos filled
            // in. This relies on the size not depending on the value of next_pos. If the first
            // record takes 500 bytes, its next_pos is 501, exactly where the second one starts.
            const std::size_t size = airportdb::encode_airport_record(record).size();
            record.next_pos = start + static_cast<std::int32_t>(size);
            const auto stored = airportdb::encode_airport_record(record);
            file.insert(file.end(), stored.begin(), stored.end());
            if (size > largest_size) {
                largest_size = size;
                largest_position = start;
            }
            // Overwritten on every pass, so it ends up as the line of the last record, the one the
            // lookups search for.
            last_line = airportdb::line_text(record);
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any benchmark opens the file.
        std::ofstream(fs::path(folder.str()) / "world_airports.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        bytes = file.size();
    }
};

const Database& database() {
    static const Database db;
    return db;
}

void BM_ListAirports(benchmark::State& state) {
    const Database& db = database();
    std::size_t listed = 0;
    for (auto _ : state) {
        listed = airportdb::list_airports(db.folder.str()).size();
    }
    // Checked after the loop, outside the timing. A walk that stopped early would otherwise show
    // up as a faster listing.
    if (listed != database_airports) {
        state.SkipWithError("not every airport was listed");
    }
    state.SetItemsProcessed(state.iterations() * database_airports);
    state.counters["database_MB"] = static_cast<double>(db.bytes) / 1e6;
}
BENCHMARK(BM_ListAirports)->Unit(benchmark::kMillisecond);

// The listing's limit: the whole file read in one read, into memory allocated once.
void BM_ReadDatabaseWhole(benchmark::State& state) {
    const Database& db = database();
    const std::string path = (fs::path(db.folder.str()) / "world_airports.dat").string();
    std::vector<std::uint8_t> bytes(db.bytes);
    for (auto _ : state) {
        auto file = airportdb::DatabaseFile::open_for_reading(path);
        // The size of the buffer sets how much is read: all db.bytes from offset 0. Opening the
        // file is part of the measured time.
        if (!file || !file->read_at(0, bytes)) {
            state.SkipWithError("the database was not read whole");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(db.bytes));
}
BENCHMARK(BM_ReadDatabaseWhole)->Unit(benchmark::kMillisecond);

// The last record matches: the whole walk and one load.
void BM_FindLastAirport(benchmark::State& state) {
    const Database& db = database();
    for (auto _ : state) {
        const auto record = airportdb::find_airport(db.folder.str(), db.last_line);
        if (!record) {
            state.SkipWithError("the last airport was not found");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * database_airports);
}
BENCHMARK(BM_FindLastAirport)->Unit(benchmark::kMillisecond);

// "GET AIRPORT" for the last record with the list already read: one load, no walk.
void BM_GetListedLastAirport(benchmark::State& state) {
    const Database& db = database();
    // The list is read before the loop, so only the lookup in it and the load are timed.
    const auto heads = airportdb::list_airports(db.folder.str());
    for (auto _ : state) {
        const auto found =
            airportdb::find_listed_airports(db.folder.str(), heads, db.last_line, db.last_line);
        if (!found.departure) {
            state.SkipWithError("the last airport was not found");
            break;
        }
    }
}
BENCHMARK(BM_GetListedLastAirport)->Unit(benchmark::kMillisecond);

void BM_LoadLargestRecord(benchmark::State& state) {
    const Database& db = database();
    for (auto _ : state) {
        // The position was noted while the file was built and counts from 1, like next_pos, so the
        // record is reached without a walk.
        const auto record = airportdb::load_airport(db.folder.str(), db.largest_position);
        if (!record) {
            state.SkipWithError("the largest record did not load");
            break;
        }
        benchmark::DoNotOptimize(record->taxi_path_count);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(db.largest_size));
    state.counters["record_KB"] = static_cast<double>(db.largest_size) / 1e3;
}
BENCHMARK(BM_LoadLargestRecord)->Unit(benchmark::kMicrosecond);

} // namespace
