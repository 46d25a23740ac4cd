// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picker_handoff.h"

#include "app/system_key_state.h"
#include "chart/chart_window.h"
#include "keyboard/chart_keys.h"
#include "picker/picker_window.h"
#include "simlink/sim_link.h"

#include <QCoreApplication>

#include <filesystem>

namespace velquist::app {

namespace {

// The installed launcher sits beside the program; a program run from its build tree finds the
// one built there.
std::filesystem::path wine_bridge_launcher() {
    std::filesystem::path beside =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
        "velquist-wine-bridge";
    // With an error_code, a path that cannot be examined counts as no regular file instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) {
        return beside;
    }
    const std::filesystem::path built = VELQUIST_BUILT_WINE_BRIDGE_LAUNCHER;
    // An empty path means that neither place holds a launcher.
    return std::filesystem::is_regular_file(built, error) ? built : std::filesystem::path();
}

} // namespace

void open_chart_window(session::AppState& state, airportdb::AirportRecord departure,
                       airportdb::AirportRecord destination, ChartExits exits) {
    chart::ChartWindow* chart =
        chart::open_chart_window({state.program_folder, state.settings, state.magvar_grid,
                                  state.preferences, wine_bridge_launcher()},
                                 std::move(departure), std::move(destination), simlink::sim_link(),
                                 std::move(exits.end_program), std::move(exits.open_airport_list));
    // Comes second because it needs the window just made. Window and keyboard are both given the
    // settings and preferences of the same state.
    keyboard::attach_keyboard(
        *chart,
        {system_key_state(), system_active_window(), keyboard::qt_window_active, state.preferences},
        state.program_folder, state.settings);
}

QWidget* open_airport_picker(session::AppState& state, const ChartExits& exits,
                             const ChartOpener& open_chart) {
    // The callback outlives this call, so it holds its own copies of the exits and the opener. It
    // refers to the state itself, which must therefore live as long as the picker can call back.
    auto* picker = new picker::PickerWindow(
        state,
        [&state, exits, open_chart](airportdb::AirportRecord departure,
                                    airportdb::AirportRecord destination) {
            // The captured exits are const here, so each call passes on a fresh copy and the
            // callback stays usable, while the two records are moved along.
            open_chart(state, std::move(departure), std::move(destination), exits);
        },
        exits.end_program);
    picker->show();
    return picker;
}

} // namespace velquist::app
