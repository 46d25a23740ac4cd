// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/chart_keys.h"

#include "keyboard/key_gate.h"
#include "keyboard/key_list_window.h"

#include <QApplication>
#include <QPointer>

namespace velquist::keyboard {

// Connects key commands to the chart window. attach_keyboard gives the chart two callbacks: one
// polls the keys, asks the gate whether they may act and passes the commands in order to
// run_key_command, which calls the matching chart method; the other creates the key list window.
// Both use one key state and one settings record, so keys the list copies into that record count
// from the next poll on.
void run_key_command(chart::ChartWindow& chart, KeyCommand command) {
    switch (command) {
    case KeyCommand::Departure:
        chart.show_departure_chart();
        break;
    case KeyCommand::Destination:
        chart.show_destination_chart();
        break;
    case KeyCommand::ZoomIn:
        chart.zoom_in_command();
        break;
    case KeyCommand::ZoomOut:
        chart.zoom_out_command();
        break;
    case KeyCommand::Pause:
        chart.pause_resume_refreshing();
        break;
    case KeyCommand::ShowHide:
        chart.show_hide_chart();
        break;
    case KeyCommand::Follow:
        chart.switch_following();
        break;
    }
}

bool qt_window_active() {
    return QApplication::activeWindow() != nullptr;
}

// The callbacks run after this returns and hold the key state, preferences and settings by
// reference, so those must outlive them. `own_window_active` must hold a function, as it is called
// unchecked; a null `active_window` is allowed and counts as no answer.
void attach_keyboard(chart::ChartWindow& chart, KeyboardInputs inputs, std::string program_folder,
                     settings::SettingsRecord& settings) {
    const QPointer<chart::ChartWindow> window(&chart);
    // Refers to the key state itself, not to the parameter `inputs`, so the second callback can
    // still use it after this call ends.
    platform::KeyState& keys = inputs.keys;
    chart.set_key_poll(
        [window, inputs, &settings] {
            // Polled before the gate is asked, so commands the gate refuses are dropped, not kept
            // for later.
            const std::vector<KeyCommand> commands = poll_keys(inputs.keys, settings);
            // The desktop is asked only when a key fired: a poll may run every millisecond.
            if (commands.empty() ||
                !keys_act(inputs.preferences.keys_in_every_program, inputs.own_window_active(),
                          inputs.active_window ? inputs.active_window->active_window()
                                               : std::nullopt)) {
                return;
            }
            for (const KeyCommand command : commands) {
                // A command may close the chart (none of the keys' does today, but the window
                // decides that, not the poll).
                if (!window) {
                    return;
                }
                run_key_command(*window, command);
            }
        },
        keys.wake_descriptor());
    chart.offer_key_assignments([program_folder = std::move(program_folder), &settings,
                                 &keys](QWidget* over, std::function<void()> closed) {
        return new KeyListWindow(over, program_folder, settings, keys, std::move(closed));
    });
}

} // namespace velquist::keyboard
