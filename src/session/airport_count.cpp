// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/airport_count.h"

#include "airportdb/airport_database.h"

#include <limits>

namespace velquist::session {

// Walks the database with a visitor that does nothing, because only the record total and the
// failure flags are needed.
bool settle_airport_count(std::string_view program_folder, settings::SettingsRecord& record) {
    const airportdb::AirportWalkEnd end =
        airportdb::walk_airports(program_folder, [](const airportdb::AirportHead&) {});
    // The range test comes before the cast, which would turn 2147483648 records into a negative
    // count.
    if (end.unreadable || end.damaged ||
        end.records > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        static_cast<std::int32_t>(end.records) == record.airport_count) {
        return false;
    }
    // The count changes in a copy first, so a failed save leaves `record` as it was.
    settings::SettingsRecord settled = record;
    settled.airport_count = static_cast<std::int32_t>(end.records);
    if (!settings::save_settings(program_folder, settled)) {
        return false;
    }
    record = settled;
    return true;
}

} // namespace velquist::session
