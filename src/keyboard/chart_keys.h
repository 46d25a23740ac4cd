// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_window.h"
#include "keyboard/key_poller.h"
#include "platform/key_state.h"
#include "settings/settings_record.h"

#include <string>

namespace velquist::keyboard {

// Runs a key's command exactly as its button or menu item does, with that command's own
// conditions.
void run_key_command(chart::ChartWindow& chart, KeyCommand command);

// Puts the keys on the chart: its KeyPress_Checker polls `keys` against the settings' keys and
// runs what was pressed (when the key state wakes it where it can, else every millisecond), and
// "Keyboard Assigments" opens the key windows on the same state.
void attach_keyboard(chart::ChartWindow& chart, platform::KeyState& keys,
                     std::string program_folder, settings::SettingsRecord& settings);

} // namespace velquist::keyboard
