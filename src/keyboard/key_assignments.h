// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/key_poller.h"
#include "settings/settings_record.h"

#include <array>
#include <cstdint>
#include <string>

namespace velquist::keyboard {

// The commands in the order the assignment list shows them.
inline constexpr std::array<KeyCommand, 7> listed_commands = {
    KeyCommand::Destination, KeyCommand::Departure, KeyCommand::ZoomIn, KeyCommand::ZoomOut,
    KeyCommand::Pause,       KeyCommand::ShowHide,  KeyCommand::Follow};

// "Zoom in   Assigned Key: [PLUS]"
std::string key_line(const settings::SettingsRecord& record, KeyCommand command);

// The settings field that holds the command's key.
std::int32_t& key_of(settings::SettingsRecord& record, KeyCommand command);
std::int32_t key_of(const settings::SettingsRecord& record, KeyCommand command);

// Copies the seven keys alone, so that taking back a working copy cannot undo other settings
// changed meanwhile.
void copy_keys(const settings::SettingsRecord& from, settings::SettingsRecord& to);

} // namespace velquist::keyboard
