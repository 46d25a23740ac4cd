// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_window.h"
#include "keyboard/key_poller.h"
#include "platform/active_window.h"
#include "platform/key_state.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"

#include <functional>
#include <string>

namespace velquist::keyboard {

// Runs a key's command exactly as its button or menu item does, with that command's own
// conditions.
void run_key_command(chart::ChartWindow& chart, KeyCommand command);

// What the chart's keys are read from: the key state, and what decides whether a key acts
// (key_gate.h): the desktop's active window (no source where the desktop cannot tell), whether
// one of the program's own windows is active, and the preferences.
struct KeyboardInputs {
    platform::KeyState& keys;
    platform::ActiveWindowSource* active_window;
    std::function<bool()> own_window_active;
    const settings::Preferences& preferences;
};

// Whether one of the program's windows is the active one, as Qt knows it.
bool qt_window_active();

// Puts the keys on the chart: its KeyPress_Checker polls the keys against the settings' keys and
// runs what was pressed while the keys may act (when the key state wakes it where it can, else
// every millisecond), and "Keyboard Assigments" opens the key windows on the same key state.
void attach_keyboard(chart::ChartWindow& chart, KeyboardInputs inputs, std::string program_folder,
                     settings::SettingsRecord& settings);

} // namespace velquist::keyboard
