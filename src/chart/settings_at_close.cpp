// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/settings_at_close.h"

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace velquist::chart {

// Saves the settings record and the preferences at closing, and shows a warning when a write
// fails. Neither function returns a result, so callers carry on closing either way. They differ in
// that the settings are written only over an existing file.
void save_settings_at_close(std::string_view program_folder,
                            const settings::SettingsRecord& settings) {
    // Tested before saving, so a missing file ends in neither a write nor a warning.
    if (!platform::normal_file_exists(
            platform::join_path(program_folder, settings::settings_file_name))) {
        return;
    }
    if (!settings::save_settings(program_folder, settings)) {
        // The added text starts with a space because it continues the sentence about the file that
        // could not be written.
        platform::show_message(settings::settings_not_written(program_folder) +
                                   " The display options and the chart window's place of this "
                                   "session are not kept.",
                               platform::MessageIcon::Warning);
    }
}

void save_preferences_at_close(std::string_view program_folder,
                               const settings::Preferences& preferences) {
    if (!settings::save_preferences(program_folder, preferences)) {
        platform::show_message(settings::preferences_not_written(program_folder) +
                                   " The preferences chosen in this window are not kept.",
                               platform::MessageIcon::Warning);
    }
}

} // namespace velquist::chart
