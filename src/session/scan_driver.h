// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "airportdb/database_file.h"
#include "platform/file_listing.h"
#include "platform/files.h"
#include "platform/regular_file.h"
#include "scan/bgl_image.h"
#include "scan/scenery_library.h"
#include "session/app_state.h"
#include "session/file_scan.h"
#include "session/scan_progress.h"
#include "session/scan_workers.h"
#include "settings/settings_record.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::session {

// Where a scan shows its statuses and progress as they happen: the picker paints them at once,
// the command-line tool prints them.
class ScanView {
public:
    virtual ~ScanView() = default;
    virtual void show_status(std::string_view status) = 0;
    virtual void show_progress(const ScanProgress& progress) = 0;
};

enum class Preparation {
    ListDatabase, // not a first run: the existing database is listed, nothing is scanned
    ScanArmed,    // the first-run message is due, then one scan_step per tick
};

enum class ScanTick { Scanning, Finished };

struct ScanMessage {
    std::string text;
    bool warning = false;
};

// What a scan met, for the command-line summary.
struct ScanTally {
    int areas = 0;
    int files = 0;
    // Files that could not be opened, read or walked, and area folders that could not be listed.
    int failed_files = 0;
    // Areas skipped because their folder was scanned already for an earlier area.
    int repeated_areas = 0;
    // magdec.bgl could not be read: every variation is then 0.
    bool magvar_missing = false;
};

// The simulator folder a scan reads and which simulator it is. The window's scan reads the
// settings' folder; `velquist-db scan` may read another one, and the settings keep theirs.
struct ScanSource {
    std::string fs_path;
    settings::SimulatorVersion fs_version = settings::SimulatorVersion::Fs2002;

    static ScanSource of(const settings::SettingsRecord& settings) {
        return {settings.fs_path, settings.fs_version};
    }
};

// The file a scan writes its airports to, beside world_airports.dat, until it has finished: only a
// finished database takes world_airports.dat's place, so a scan that never ends leaves none that
// the next start could take for the whole world.
inline constexpr std::string_view partial_database_file_name = "world_airports.tmp";

inline constexpr std::string_view first_run_message =
    "This is the first time you run this program. Now this program will create database files "
    "of all the airports and airspaces of the FS2002 world. This process can take a few minutes, "
    "please wait.";

inline constexpr std::string_view scan_success_message =
    "The Database Files were created successfully!. Now this program will add all airports to "
    "the list, please wait.";

// The first-run build of world_airports.dat as a state machine driven from outside, one step per
// timer tick: the picker paces it with its timers, the command-line tool calls it in a loop. The
// state is only the area index, the current folder and its running listing, so a step never
// searches for its place; one scan::BglImage is held at a time.
class ScanDriver {
public:
    // `disk_room` is handed to the database the scan writes (airportdb::DatabaseAppender): tests
    // fill the disk at a chosen record with it. With `jobs` above 1 the files are read and
    // decoded on that many worker threads, one file at a time each, while the steps append
    // their airports in listing order, and the database is written behind them on a
    // thread of its own: it is the same byte for byte. The window's scan keeps to its one thread
    // (jobs 1).
    ScanDriver(session::AppState& state, ScanSource source, ScanView& view,
               std::uint64_t disk_room = airportdb::DatabaseAppender::unlimited, unsigned jobs = 1);

    // Asked while the preparation reads the library and counts the files: once it answers true,
    // the preparation cuts its work short, so an interrupt is not kept waiting by a long library.
    void stop_preparation_when(std::function<bool()> interrupted) {
        m_interrupted = std::move(interrupted);
    }

    // The preparation tick: loads the magnetic variation grid and, on a first run, reads the
    // scenery library, counts the files for the progress scale and resets the counters.
    Preparation prepare();

    // One scan tick: one file, or one area that adds nothing. When every area is done it runs
    // the finishing steps up to storing the counts in the settings and answers Finished.
    ScanTick scan_step();

    // The message due after Finished: success, or a warning saying what failed and what to
    // check, because a scan that lost airports or stored true headings as magnetic ones must not
    // be reported as a success.
    ScanMessage finishing_message() const;

    // The last finishing steps, once the list is filled and the status reads "Done": the run is no
    // longer a first run, and the bar goes back to 0 on its scale.
    void complete();

    // True from an armed preparation to the finishing tick: the database is partly written.
    bool scanning() const { return m_scanning; }

    // Deletes the partly written database of a scan that is abandoned; world_airports.dat stays
    // as it was before the scan.
    void discard_partial_database();

    const ScanTally& tally() const { return m_tally; }
    const ScanProgress& progress() const { return m_progress; }
    std::int32_t file_total() const { return m_file_total; }
    std::string current_file() const { return m_current_file ? m_current_file->text() : ""; }
    // The airports this scan wrote so far; the settings take the count only with its database.
    std::int32_t airport_count() const { return m_airport_count; }

private:
    void set_status(std::string_view status);
    void paint_progress();
    void advance_progress();
    bool start_listing();
    void store_file(const platform::ListedFile& file, ScannedFile scanned);
    void store_oldest();
    void file_failed(const platform::ListedFile& file);
    void put_database_in_place();
    void store_counts();
    void finish();
    std::string partial_database_path() const;
    std::string database_path() const;

    session::AppState& m_state;
    ScanSource m_source;
    ScanView& m_view;
    scan::SceneryLibrary m_library;
    std::size_t m_area_index = 0;
    std::string m_current_folder;
    std::optional<platform::ListedFile> m_current_file;
    platform::FileListing m_listing;
    scan::BglImage m_image;
    // Only with jobs: files are read and decoded on these threads, and stored here in order.
    std::optional<ScanWorkers> m_workers;
    unsigned m_jobs;
    // Held open from the first airport to the end of the scan.
    std::optional<airportdb::DatabaseAppender> m_database;
    std::int32_t m_file_total = 0;
    std::int32_t m_airport_count = 0;
    ScanProgress m_progress;
    ScanTally m_tally;
    bool m_scanning = false;
    std::uint64_t m_disk_room;
    std::function<bool()> m_interrupted;
    bool m_write_failed = false;
    bool m_settings_failed = false;
    // The scan's database took world_airports.dat's place; only then are its counts stored.
    bool m_database_placed = false;
    // world_airports.dat was there when the scan could not replace it, and stays.
    bool m_old_database_kept = false;
    // Named in the finishing warning: what could not be scanned at all.
    std::vector<std::string> m_unlisted_folders;
    std::vector<std::string> m_oversized_files;
    std::vector<std::string> m_unreadable_files;
    // The folders listed so far, by identity on disk: each is scanned once per scan.
    std::set<platform::EntryIdentity> m_scanned_folders;
};

} // namespace velquist::session
