// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/startup_decision.h"

#include "airportdb/airport_database.h"
#include "base/text_case.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "session/scan_driver.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace velquist::session {

namespace {

namespace fs = std::filesystem;

// A size that cannot be read counts as no airports, the same as an empty file. Only the size is
// looked at, not the records.
bool holds_airports(const std::string& database) {
    std::error_code ec;
    const auto size = fs::file_size(platform::resolve_path(database), ec);
    return !ec && size > 0 && platform::normal_file_exists(database);
}

// vlq_config.cfg.damaged, or with a number after it when an earlier damaged file has that name:
// no earlier copy is overwritten. Empty when the file cannot be moved.
std::string move_aside(const std::string& settings) {
    const std::string base = settings + std::string(damaged_settings_suffix);
    // The third damaged file kept becomes vlq_config.cfg.damaged.2. Once the plain name and the
    // numbers 1 to 999 are taken, the search gives up with an empty name.
    for (int n = 0; n < 1000; ++n) {
        const std::string name = n == 0 ? base : base + "." + std::to_string(n);
        std::error_code ec;
        // The link itself is looked at, not its target, so a link that points nowhere still counts
        // as a taken name.
        if (fs::exists(fs::symlink_status(platform::resolve_path(name), ec))) {
            continue;
        }
        // A failed move ends the search; further names are not tried.
        return platform::rename_over(settings, name) ? name : std::string();
    }
    return {};
}

} // namespace

StartupDecision decide_startup(std::string_view program_folder) {
    const std::string settings = platform::join_path(program_folder, settings::settings_file_name);
    const std::string database = platform::join_path(program_folder, airportdb::database_file_name);
    const std::string airspaces = platform::join_path(program_folder, legacy_airspaces_file_name);
    platform::delete_file_quietly(platform::join_path(program_folder, partial_database_file_name));

    const bool settings_exists = platform::normal_file_exists(settings);
    const bool settings_whole = settings_exists && settings::load_settings(settings).has_value();
    const bool database_exists = platform::normal_file_exists(database);
    const bool database_holds = database_exists && holds_airports(database);
    const bool airspaces_exists = platform::normal_file_exists(airspaces);

    if (settings_whole && database_holds && !airspaces_exists) {
        return {StartupPath::Normal, {}, {}};
    }
    // A missing settings file does not come this way: it falls through to the purge below, even
    // beside a full database.
    if (settings_exists && !settings_whole && database_holds && !airspaces_exists) {
        // The folder is read from the settings file under its usual name, so this must come before
        // the move aside.
        StartupDecision decision{
            StartupPath::DamagedSettings, {}, settings::readable_fs_path(settings)};
        decision.damaged_copy = move_aside(settings);
        return decision;
    }
    // The file deleted here may be a whole one, for example beside an empty database or a legacy
    // airspaces file.
    if (settings_exists) {
        platform::delete_file_quietly(settings);
    }
    if (database_exists) {
        platform::delete_file_quietly(database);
    }
    platform::delete_file_quietly(platform::join_path(program_folder, legacy_airports_file_name));
    platform::delete_file_quietly(airspaces);
    platform::delete_file_quietly(
        platform::join_path(program_folder, settings::preferences_file_name));
    return {StartupPath::FirstRun, {}, {}};
}

std::string damaged_settings_message(const StartupDecision& decision) {
    std::string text = "The settings file " + std::string(settings::settings_file_name) +
                       " could not be read, so the settings will be set up again.";
    // An empty name means the file could not be moved, so the message does not claim that a copy
    // was kept.
    if (!decision.damaged_copy.empty()) {
        text +=
            " The damaged file was kept as " + platform::shown_path(decision.damaged_copy) + ".";
    }
    text += " Choose the simulator folder";
    if (decision.earlier_fs_path) {
        text += " (it was " + platform::shown_path(*decision.earlier_fs_path) + ")";
    }
    return text + ": if it is the same as before, the airport database is kept and nothing is "
                  "scanned again.";
}

bool keep_database_after_setup(std::string_view program_folder, const StartupDecision& decision,
                               std::string_view chosen_fs_path) {
    std::error_code ec;
    // The names are compared first, so a folder that differs only in ASCII case matches without a
    // look at the disk. Otherwise the disk decides whether two spellings lead to one folder; the
    // error code makes a folder that cannot be found a mismatch instead of an exception. With no
    // earlier folder known, nothing matches and the database goes.
    const bool same = decision.earlier_fs_path &&
                      (base::equal_ignoring_ascii_case(*decision.earlier_fs_path, chosen_fs_path) ||
                       fs::equivalent(platform::resolve_path(*decision.earlier_fs_path),
                                      platform::resolve_path(chosen_fs_path), ec));
    if (!same) {
        platform::delete_file_quietly(
            platform::join_path(program_folder, airportdb::database_file_name));
    }
    return same;
}

void put_damaged_settings_back(std::string_view program_folder, const StartupDecision& decision) {
    // With an empty name the file was never moved and still has its usual name, so there is
    // nothing to put back.
    if (!decision.damaged_copy.empty()) {
        static_cast<void>(platform::rename_over(
            decision.damaged_copy,
            platform::join_path(program_folder, settings::settings_file_name)));
    }
}

} // namespace velquist::session
