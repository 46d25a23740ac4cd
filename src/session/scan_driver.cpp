// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/scan_driver.h"

#include "airportdb/airport_database.h"
#include "airportdb/airport_decoder.h"
#include "base/text_case.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "scan/bgl_walk.h"
#include "scan/magdec_file.h"
#include "session/startup_decision.h"
#include "settings/settings_record.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace velquist::session {

static std::FILE* open_for_reading(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

ScanDriver::ScanDriver(session::AppState& state, ScanView& view)
    : m_state(state)
    , m_view(view) {}

void ScanDriver::set_status(std::string_view status) {
    m_view.show_status(status);
}

void ScanDriver::paint_progress() {
    m_view.show_progress(m_progress);
}

Preparation ScanDriver::prepare() {
    set_status("Magdec.bgl File");
    const bool magvar_loaded = scan::load_magvar_grid(
        m_state.magvar_grid, platform::join_path(m_state.scan_fs_path, "scenery\\magdec.bgl"));
    if (!m_state.first_run) {
        return Preparation::ListDatabase;
    }

    m_library = scan::SceneryLibrary{};
    if (m_state.scan_fs_version == settings::SimulatorVersion::Fs2002) {
        set_status("Scenery.cfg File");
        m_library = scan::read_scenery_library(m_state.program_folder, m_state.scan_fs_path);
    }
    m_tally = ScanTally{};
    m_tally.magvar_missing = !magvar_loaded;
    m_tally.areas = static_cast<int>(m_library.areas.size());

    // Every area with a folder counts, also one that repeats the folder before it and will be
    // skipped, so the count can exceed what the scan meets; the bar's maximum then stays ahead.
    m_file_total = 0;
    for (const scan::SceneryArea& area : m_library.areas) {
        if (!area.Local.empty()) {
            m_file_total += platform::count_bgl_files(area.Local);
        }
    }
    m_progress = {0, 0, static_cast<float>(m_file_total) + 1};
    paint_progress();

    m_area_index = 0;
    m_current_folder.clear();
    m_current_file.clear();
    m_listing = platform::FileListing();
    m_state.scan_airport_count = 0;
    m_state.scan_airspace_count = 0;
    m_write_failed = false;
    m_scanning = true;
    return Preparation::ScanArmed;
}

ScanTick ScanDriver::scan_step() {
    if (!m_scanning) {
        return ScanTick::Finished;
    }
    if (m_area_index >= m_library.areas.size()) {
        finish();
        return ScanTick::Finished;
    }
    const scan::SceneryArea& area = m_library.areas[m_area_index];
    if (area.Local.empty()) {
        ++m_area_index;
        return ScanTick::Scanning;
    }
    set_status(area.Title);

    // An area that begins with the folder of the area before it finds the listing exhausted, so
    // that folder is not scanned twice in a row.
    if (area.Local != m_current_folder) {
        m_current_folder = area.Local;
        m_listing = platform::FileListing(m_current_folder);
    }
    const std::string name = m_listing.next_name();
    if (name.empty()) {
        ++m_area_index;
        return ScanTick::Scanning;
    }

    m_current_file = base::lower_ascii(platform::join_path(m_current_folder, name));
    scan_file();
    advance_progress();
    return ScanTick::Scanning;
}

// A file that cannot be opened or read, or whose walk fails, is counted and skipped; the airports
// it already gave stay in the database.
void ScanDriver::scan_file() {
    ++m_tally.files;
    // The lower-case path is matched case-insensitively on systems that tell letter case apart.
    std::FILE* file = open_for_reading(platform::resolve_path(m_current_file));
    if (file == nullptr) {
        ++m_tally.failed_files;
        return;
    }
    bool ok = true;
    if (scan::bgl_signature_ok(file)) {
        m_image = scan::load_bgl_image(file);
        ok = std::ferror(file) == 0;
        if (ok) {
            const airportdb::DecodeContext context{m_state.program_folder, &m_state.magvar_grid,
                                                   &m_state.scan_airport_count, &m_write_failed};
            ok = scan::walk_bgl_image(m_image, [&context](const scan::BglImage& image,
                                                          std::int32_t group_pos,
                                                          const std::string& airport_name) {
                return airportdb::decode_airport(image, group_pos, airport_name, context);
            });
        }
    }
    std::fclose(file);
    if (!ok) {
        ++m_tally.failed_files;
    }
}

// More files than were counted (a folder that grew during the scan) move the maximum along, so
// the bar never passes it.
void ScanDriver::advance_progress() {
    m_progress.value += 1;
    m_progress.maximum = std::max(m_progress.maximum, m_progress.value + 1);
    paint_progress();
}

// The bar's last step is this tick's: it ends full, and stays so.
void ScanDriver::finish() {
    m_scanning = false;
    m_image = scan::BglImage{};
    m_progress.value = m_progress.maximum;
    paint_progress();
    set_status("Updating Configuration...");
    const std::string settings_path =
        platform::join_path(m_state.program_folder, settings::settings_file_name);
    if (platform::normal_file_exists(settings_path)) {
        m_state.settings.airport_count = m_state.scan_airport_count;
        m_state.settings.airspace_count = m_state.scan_airspace_count;
        m_settings_failed = !settings::save_settings(m_state.program_folder, m_state.settings);
    }
}

ScanMessage ScanDriver::finishing_message() const {
    const bool library_failed =
        m_state.scan_fs_version == settings::SimulatorVersion::Fs2002 && !m_library.read_ok;
    if (!library_failed && !m_write_failed && !m_settings_failed) {
        return {std::string(scan_success_message), false};
    }
    std::string text;
    if (library_failed) {
        text += "The scenery library could not be read, so no scenery was scanned. Check that " +
                platform::join_path(m_state.scan_fs_path, "scenery.cfg") +
                " exists and can be read.";
    }
    if (m_write_failed) {
        if (!text.empty()) {
            text += ' ';
        }
        text += "Some airports could not be written to the database, so they are missing from "
                "the list. Check that " +
                platform::join_path(m_state.program_folder, airportdb::database_file_name) +
                " can be written and that its disk is not full.";
    }
    if (m_settings_failed) {
        if (!text.empty()) {
            text += ' ';
        }
        text += settings::settings_not_written(m_state.program_folder) +
                " Check that this folder can be written to.";
    }
    text += " The list now shows what the database holds.";
    return {text, true};
}

void ScanDriver::complete() {
    m_state.first_run = false;
}

void ScanDriver::discard_partial_database() {
    if (!m_scanning) {
        return;
    }
    m_scanning = false;
    m_image = scan::BglImage{};
    m_listing = platform::FileListing();
    platform::delete_file_quietly(
        platform::join_path(m_state.program_folder, airportdb::database_file_name));
}

} // namespace velquist::session
