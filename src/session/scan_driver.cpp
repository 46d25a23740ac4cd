// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/scan_driver.h"

#include "airportdb/airport_database.h"
#include "airportdb/airport_decoder.h"
#include "base/text_case.h"
#include "platform/files.h"
#include "platform/native_files.h"
#include "platform/paths.h"
#include "scan/bgl_file.h"
#include "scan/bgl_walk.h"
#include "scan/magdec_file.h"
#include "session/startup_decision.h"
#include "settings/settings_record.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

namespace velquist::session {

namespace {

// At most this many names of each kind in the finishing warning, which the picker shows in a box.
constexpr std::size_t folders_named_at_most = 5;
constexpr std::size_t files_named_at_most = 10;

void append_names(std::string& text, const std::vector<std::string>& names, std::size_t at_most) {
    for (std::size_t i = 0; i < names.size() && i < at_most; ++i) {
        text += (i == 0 ? " " : ", ") + platform::shown_path(names[i]);
    }
    if (names.size() > at_most) {
        text += " and " + std::to_string(names.size() - at_most) + " more";
    }
    text += '.';
}

// A file of the simulator named as its folder has it ("Scenery/magdec.bgl"), not as the program
// composes the name: the user looks for it by that name.
std::string shown_as_on_disk(std::string_view text) {
    return platform::shown_path(platform::path_text(platform::resolve_path(text)));
}

void add_sentence(std::string& text, const std::string& sentence) {
    if (!text.empty()) {
        text += ' ';
    }
    text += sentence;
}

// The folders were compared lower-cased once, so two texts that differ only in letter case still
// name one folder, unless the system tells them apart and both exist.
bool same_folder_in_other_letters(std::string_view a, std::string_view b) {
    std::error_code ec;
    return base::equal_ignoring_ascii_case(a, b) &&
           std::filesystem::equivalent(platform::resolve_path(a), platform::resolve_path(b), ec);
}

} // namespace

ScanDriver::ScanDriver(session::AppState& state, ScanSource source, ScanView& view,
                       std::uint64_t disk_room, unsigned jobs)
    : m_state(state)
    , m_source(std::move(source))
    , m_view(view)
    , m_jobs(jobs)
    , m_disk_room(disk_room) {}

void ScanDriver::set_status(std::string_view status) {
    m_view.show_status(status);
}

void ScanDriver::paint_progress() {
    m_view.show_progress(m_progress);
}

std::string ScanDriver::database_path() const {
    return platform::join_path(m_state.program_folder, airportdb::database_file_name);
}

std::string ScanDriver::partial_database_path() const {
    return platform::join_path(m_state.program_folder, partial_database_file_name);
}

Preparation ScanDriver::prepare() {
    set_status("Magdec.bgl File");
    const scan::MagvarLoad magvar = scan::load_magvar_grid(
        m_state.magvar_grid, platform::join_path(m_source.fs_path, "scenery\\magdec.bgl"));
    if (!m_state.first_run) {
        return Preparation::ListDatabase;
    }

    m_library = scan::SceneryLibrary{};
    if (m_source.fs_version == settings::SimulatorVersion::Fs2002) {
        set_status("Scenery.cfg File");
        m_library =
            scan::read_scenery_library(m_state.program_folder, m_source.fs_path, m_interrupted);
    }
    m_tally = ScanTally{};
    m_tally.magvar_missing = !magvar.loaded || !magvar.whole;
    m_tally.areas = static_cast<int>(m_library.areas.size());
    m_unlisted_folders.clear();
    m_oversized_files.clear();
    m_unreadable_files.clear();
    m_scanned_folders.clear();
    for (const std::string& folder : m_library.unsearchable) {
        ++m_tally.failed_files;
        m_unlisted_folders.push_back(folder);
    }

    // Every area with a folder counts, also one that repeats the folder before it and will be
    // skipped, so the count can exceed what the scan meets; the bar's maximum then stays ahead.
    m_file_total = 0;
    for (const scan::SceneryArea& area : m_library.areas) {
        if (m_interrupted && m_interrupted()) {
            break;
        }
        if (!area.Local.empty()) {
            m_file_total += platform::count_bgl_files(area.Local);
        }
    }
    m_progress = {0, 0, static_cast<float>(m_file_total) + 1};
    paint_progress();

    m_area_index = 0;
    m_current_folder.clear();
    m_current_file.reset();
    m_listing = platform::FileListing();
    m_airport_count = 0;
    m_write_failed = false;
    m_settings_failed = false;
    m_database_placed = false;
    m_old_database_kept = false;
    // What a scan that crashed left behind is no part of this one.
    platform::delete_file_quietly(partial_database_path());
    m_database.emplace(partial_database_path(), m_disk_room);
    // The grid is loaded above and stays as it is until the workers end with the scan.
    m_workers.reset();
    if (m_jobs > 1) {
        m_workers.emplace(m_jobs, m_state.magvar_grid);
        // The steps that store the files keep the workers fed while a buffer goes to the disk.
        m_database->write_behind();
    }
    m_scanning = true;
    return Preparation::ScanArmed;
}

ScanTick ScanDriver::scan_step() {
    if (!m_scanning) {
        return ScanTick::Finished;
    }
    if (m_area_index >= m_library.areas.size()) {
        while (m_workers && m_workers->in_flight() > 0) {
            store_oldest();
        }
        finish();
        return ScanTick::Finished;
    }
    const scan::SceneryArea& area = m_library.areas[m_area_index];
    if (area.Local.empty()) {
        ++m_area_index;
        return ScanTick::Scanning;
    }
    set_status(area.Title);

    // An area that begins with the folder of the area before it (in whatever letter case it is
    // written) finds the listing exhausted, so that folder is not scanned twice in a row; one that
    // names a folder scanned for an earlier area is skipped, so that a library naming two folders
    // by turns cannot fill the database with copies.
    if (area.Local != m_current_folder) {
        const bool same_folder = same_folder_in_other_letters(area.Local, m_current_folder);
        m_current_folder = area.Local;
        if (!same_folder && !start_listing()) {
            ++m_tally.repeated_areas;
            ++m_area_index;
            return ScanTick::Scanning;
        }
    }
    auto entry = m_listing.next_entry();
    if (!entry) {
        ++m_area_index;
        return ScanTick::Scanning;
    }

    m_current_file = entry;
    if (!m_workers) {
        store_file(*entry, scan_bgl_file(entry->path(), m_image, m_state.magvar_grid));
        return ScanTick::Scanning;
    }
    // A bounded number of files in flight; the oldest is stored first, in listing order.
    if (m_workers->full()) {
        store_oldest();
    }
    m_workers->give(std::move(*entry));
    return ScanTick::Scanning;
}

void ScanDriver::store_oldest() {
    auto [file, scanned] = m_workers->take_oldest();
    store_file(file, std::move(scanned));
}

// A folder that cannot be listed loses every airport in it, so it counts as a failure and the
// finishing warning names it (once, however many areas name it). False, with an exhausted
// listing, for a folder listed already in this scan.
bool ScanDriver::start_listing() {
    m_listing = platform::FileListing(m_current_folder);
    const auto& identity = m_listing.folder_identity();
    if (identity && !m_scanned_folders.insert(*identity).second) {
        m_listing = platform::FileListing();
        return false;
    }
    if (!m_listing.failed()) {
        return true;
    }
    ++m_tally.failed_files;
    if (std::ranges::find(m_unlisted_folders, m_current_folder) == m_unlisted_folders.end()) {
        m_unlisted_folders.push_back(m_current_folder);
    }
    return true;
}

// A file that cannot be opened or read, or whose walk fails, is counted and named; the airports
// it gave before the failure are stored all the same. The file's airports are appended in one
// piece; an append that fails leaves them out whole and fails the scan's writing.
void ScanDriver::store_file(const platform::ListedFile& file, ScannedFile scanned) {
    ++m_tally.files;
    switch (scanned.outcome) {
    case ScannedFile::Outcome::Scanned:
        break;
    case ScannedFile::Outcome::Unreadable:
        file_failed(file);
        break;
    case ScannedFile::Outcome::TooLarge:
        ++m_tally.failed_files;
        m_oversized_files.push_back(file.text());
        break;
    }
    if (scanned.records.count() > 0) {
        if (const auto appended =
                airportdb::append_encoded(*m_database, std::move(scanned.records))) {
            m_airport_count += static_cast<std::int32_t>(*appended);
        } else {
            m_write_failed = true;
        }
    }
    if (scanned.walk_failed) {
        file_failed(file);
    }
    advance_progress();
}

// Named in the finishing warning, as a folder that cannot be listed is.
void ScanDriver::file_failed(const platform::ListedFile& file) {
    ++m_tally.failed_files;
    m_unreadable_files.push_back(file.text());
}

// More files than were counted (a folder that grew during the scan) move the maximum along, so
// the bar never passes it.
void ScanDriver::advance_progress() {
    m_progress.value += 1;
    m_progress.maximum = std::max(m_progress.maximum, m_progress.value + 1);
    paint_progress();
}

// The finished database replaces world_airports.dat in one step, flushed to the disk first, so a
// crash leaves the old one or the new one whole. A scan that could not write every airport (a
// full disk, at an append or at the final flush) or that found none leaves the old database as it
// was: a partial or empty list must not take the place of a whole one.
void ScanDriver::put_database_in_place() {
    if (m_database->failed()) {
        m_write_failed = true;
        m_database->discard();
    } else if (m_airport_count == 0) {
        m_database->discard();
    } else if (m_database->put_in_place(database_path())) {
        m_database_placed = true;
    } else {
        m_write_failed = true;
    }
    m_database.reset();
    m_old_database_kept = !m_database_placed && platform::normal_file_exists(database_path());
}

// The settings' counts describe the database in place, so they change only with it: after a scan
// that kept the old database, record and file keep the old counts too.
void ScanDriver::store_counts() {
    const std::string settings_path =
        platform::join_path(m_state.program_folder, settings::settings_file_name);
    if (!m_database_placed || !platform::normal_file_exists(settings_path)) {
        return;
    }
    m_state.settings.airport_count = m_airport_count;
    // The scan's database holds airports only.
    m_state.settings.airspace_count = 0;
    m_settings_failed = !settings::save_settings(m_state.program_folder, m_state.settings);
}

// The bar keeps the last file's step: at most the files counted of its scale, one step short of
// full. The status comes first: flushing a large database to the disk takes a while, and the
// window is to say what it waits for rather than show the last area until it is done.
void ScanDriver::finish() {
    m_scanning = false;
    set_status("Updating Configuration...");
    m_workers.reset();
    m_image = scan::BglImage{};
    m_listing = platform::FileListing();
    put_database_in_place();
    store_counts();
}

ScanMessage ScanDriver::finishing_message() const {
    const bool library_failed =
        m_source.fs_version == settings::SimulatorVersion::Fs2002 && !m_library.read_ok;
    std::string text;
    if (library_failed) {
        add_sentence(text,
                     "The scenery library could not be read, so no scenery was scanned. "
                     "Check that " +
                         shown_as_on_disk(platform::join_path(m_source.fs_path, "scenery.cfg")) +
                         " exists and can be read.");
    }
    if (m_tally.magvar_missing) {
        add_sentence(
            text,
            "The magnetic variation table " +
                shown_as_on_disk(platform::join_path(m_source.fs_path, "scenery\\magdec.bgl")) +
                " could not be read whole, so every runway heading is stored as a true "
                "heading, not a magnetic one. Check that it exists and can be read, "
                "then scan again.");
    }
    if (!m_unlisted_folders.empty()) {
        std::string sentence = "These scenery folders could not be searched or listed, so their "
                               "airports are missing from the list:";
        append_names(sentence, m_unlisted_folders, folders_named_at_most);
        add_sentence(text, sentence);
    }
    if (!m_oversized_files.empty()) {
        std::string sentence = "These scenery files are too large to be read (2 GB or more), so "
                               "their airports are missing from the list:";
        append_names(sentence, m_oversized_files, folders_named_at_most);
        add_sentence(text, sentence);
    }
    if (!m_unreadable_files.empty()) {
        std::string sentence = "Some files could not be read, or were damaged part of the way, "
                               "so their airports may be missing from the list:";
        append_names(sentence, m_unreadable_files, files_named_at_most);
        add_sentence(text, sentence);
    }
    if (m_write_failed) {
        add_sentence(text, "Some airports could not be written to the database, so the scan's "
                           "database was deleted. Check that " +
                               platform::shown_path(m_state.program_folder) +
                               " can be written and that its disk is not full, then scan again.");
    } else if (!m_database_placed && !library_failed) {
        add_sentence(text, "The scan found no airport, so no database was written.");
    }
    if (m_old_database_kept) {
        add_sentence(text, "The old database " + platform::shown_path(database_path()) +
                               " was kept as it was.");
    }
    if (m_settings_failed) {
        add_sentence(text, settings::settings_not_written(m_state.program_folder) +
                               " Check that this folder can be written to.");
    }
    if (text.empty()) {
        return {std::string(scan_success_message), false};
    }
    text += " The list now shows what the database holds.";
    return {text, true};
}

void ScanDriver::complete() {
    m_state.first_run = false;
    m_progress = {0, 0, static_cast<float>(m_file_total) + 1};
    paint_progress();
}

void ScanDriver::discard_partial_database() {
    if (!m_scanning) {
        return;
    }
    m_scanning = false;
    m_workers.reset();
    m_image = scan::BglImage{};
    m_listing = platform::FileListing();
    m_database->discard();
    m_database.reset();
}

} // namespace velquist::session
