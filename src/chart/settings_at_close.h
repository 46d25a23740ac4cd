// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/preferences.h"
#include "settings/settings_record.h"

#include <string_view>

namespace velquist::chart {

// Closing the chart or its preferences writes the record; only a settings file that is there but
// cannot be written is worth a warning, since a deleted one is meant to be left deleted.
void save_settings_at_close(std::string_view program_folder,
                            const settings::SettingsRecord& settings);

// The preferences are written whether or not velquist.ini is there yet: a folder set up before
// the file existed gets it at the first save. A failure is worth a warning.
void save_preferences_at_close(std::string_view program_folder,
                               const settings::Preferences& preferences);

} // namespace velquist::chart
