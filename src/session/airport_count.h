// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settings_record.h"

#include <string_view>

namespace velquist::session {

// The settings' airport count describes the database in place. A scan renames its database into
// place and then stores the count, and two files cannot change in one step: a scan killed in
// between leaves the new database beside the old count. The next start mends that here, counting
// the records of a database that can be walked to its end and storing the count in `record` and
// in the settings file when they differ. True when it stored a new count.
bool settle_airport_count(std::string_view program_folder, settings::SettingsRecord& record);

} // namespace velquist::session
