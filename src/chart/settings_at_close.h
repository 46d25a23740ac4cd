// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settings_record.h"

#include <string_view>

namespace velquist::chart {

// Closing the chart or its preferences writes the record; only a settings file that is there but
// cannot be written is worth a warning, since a deleted one is meant to be left deleted.
void save_settings_at_close(std::string_view program_folder,
                            const settings::SettingsRecord& settings);

} // namespace velquist::chart
