// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_assignments.h"

#include "keyboard/key_name.h"

namespace velquist::keyboard {

namespace {

// Ties each command to its line of text and to its field in the settings. The choice of field is
// made in one place, `field`; both key_of overloads go through it, and key_line and copy_keys
// build on key_of. A new command needs a case in both switches and an entry in listed_commands.
const char* prefix(KeyCommand command) {
    switch (command) {
    case KeyCommand::Destination:
        return "Show Destination Airport   Assigned Key: ";
    case KeyCommand::Departure:
        return "Show Departure Airport   Assigned Key: ";
    case KeyCommand::ZoomIn:
        return "Zoom in   Assigned Key: ";
    case KeyCommand::ZoomOut:
        return "Zoom out   Assigned Key: ";
    case KeyCommand::Pause:
        return "Pause/Resume Current Chart's Refreshing   Assigned Key: ";
    case KeyCommand::ShowHide:
        return "Show/Hide Chart Window   Assigned Key: ";
    case KeyCommand::Follow:
        return "Enable/Disable Follow Aircraft Option   Assigned Key: ";
    }
    return "";
}

// For a record and a const record alike.
template <typename Record> auto& field(Record& record, KeyCommand command) {
    switch (command) {
    case KeyCommand::Destination:
        return record.key_destination;
    case KeyCommand::Departure:
        return record.key_departure;
    case KeyCommand::ZoomIn:
        return record.key_zoom_in;
    case KeyCommand::ZoomOut:
        return record.key_zoom_out;
    case KeyCommand::Pause:
        return record.key_pause;
    case KeyCommand::ShowHide:
        return record.key_show_hide;
    case KeyCommand::Follow:
        // Follow shares the final return, so a command without a case of its own would also read
        // and write the follow key.
        break;
    }
    return record.key_follow;
}

} // namespace

// With key_zoom_in at 107 the ZoomIn line ends in "[PLUS]"; a code outside 0..255 leaves nothing
// after the colon and space.
std::string key_line(const settings::SettingsRecord& record, KeyCommand command) {
    return prefix(command) + key_name(key_of(record, command));
}

// Returns a reference into the record, so assigning to the result changes the setting.
std::int32_t& key_of(settings::SettingsRecord& record, KeyCommand command) {
    return field(record, command);
}

std::int32_t key_of(const settings::SettingsRecord& record, KeyCommand command) {
    return field(record, command);
}

void copy_keys(const settings::SettingsRecord& from, settings::SettingsRecord& to) {
    for (const KeyCommand command : listed_commands) {
        key_of(to, command) = key_of(from, command);
    }
}

} // namespace velquist::keyboard
