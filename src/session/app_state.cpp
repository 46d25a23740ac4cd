// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/app_state.h"

namespace velquist::session {

// Replaces the run's settings with the given record, then fills the scan's working copies from the
// stored member, since record has been moved from.
void AppState::adopt_settings(settings::SettingsRecord record) {
    settings = std::move(record);
    scan_fs_version = settings.fs_version;
    scan_fs_path = settings.fs_path;
    scan_airport_count = settings.airport_count;
    scan_airspace_count = settings.airspace_count;
}

} // namespace velquist::session
