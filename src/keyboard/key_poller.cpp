// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_poller.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace velquist::keyboard {

namespace {

// Turns polled key states into chart commands, or into the code of a newly pressed key. poll_keys
// and capture_key each refresh the KeyState once before their queries, and both compare the whole
// state word with this value, so a word with just one of the two bits does not count. poll_keys
// asks for the codes from assigned_codes and maps each fresh one through assigned_command.
constexpr std::uint16_t fresh_press = platform::key_down_now | platform::key_pressed_since;
// The mouse buttons and cancel are never taken as a new key.
constexpr std::int32_t highest_uncapturable_code = 4;

// Array order settles a shared key: with key_departure and key_pause both 80, code 80 gives
// Departure and Pause is not reached.
std::optional<KeyCommand> assigned_command(std::int32_t code,
                                           const settings::SettingsRecord& record) {
    const std::array<std::pair<std::int32_t, KeyCommand>, 7> order = {{
        {record.key_departure, KeyCommand::Departure},
        {record.key_destination, KeyCommand::Destination},
        {record.key_zoom_in, KeyCommand::ZoomIn},
        {record.key_zoom_out, KeyCommand::ZoomOut},
        {record.key_pause, KeyCommand::Pause},
        {record.key_show_hide, KeyCommand::ShowHide},
        {record.key_follow, KeyCommand::Follow},
    }};
    for (const auto& [key, command] : order) {
        if (key == code) {
            return command;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::uint8_t> assigned_codes(const settings::SettingsRecord& record) {
    std::vector<std::uint8_t> codes;
    for (const std::int32_t key :
         {record.key_departure, record.key_destination, record.key_zoom_in, record.key_zoom_out,
          record.key_pause, record.key_show_hide, record.key_follow}) {
        // Checked before narrowing, since 336 would otherwise turn into 80 and match another key.
        if (key >= 0 && key <= 255) {
            codes.push_back(static_cast<std::uint8_t>(key));
        }
    }
    // std::unique drops only adjacent duplicates, so the sort must come first. A key shared by two
    // commands is then queried once per poll.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

std::vector<KeyCommand> poll_keys(platform::KeyState& keys,
                                  const settings::SettingsRecord& record) {
    std::vector<KeyCommand> commands;
    keys.refresh();
    for (const std::uint8_t code : assigned_codes(record)) {
        if (keys.query(code) != fresh_press) {
            continue;
        }
        if (const std::optional<KeyCommand> command = assigned_command(code, record)) {
            commands.push_back(*command);
        }
    }
    return commands;
}

std::int32_t capture_key(platform::KeyState& keys) {
    std::int32_t captured = 0;
    keys.refresh();
    // The counter is an int because an 8-bit one would wrap at 255 and never end the loop. There
    // is no early exit, so a later code replaces an earlier one: 16 and 160 both fresh give 160.
    for (int code = 0; code <= 255; ++code) {
        if (keys.query(static_cast<std::uint8_t>(code)) == fresh_press &&
            code > highest_uncapturable_code) {
            captured = code;
        }
    }
    return captured;
}

} // namespace velquist::keyboard
