// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "airportdb/airport_database.h"
#include "airportdb/airport_lookup.h"
#include "app/picker_handoff.h"
#include "app/setup_window.h"
#include "app/splash_window.h"
#include "picker/picker_window.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scan/magdec_file.h"
#include "session/airport_count.h"
#include "session/startup_decision.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"

namespace velquist::app {

Startup::Startup(session::AppState& state, std::function<void()> end_program,
                 ChartOpener open_chart)
    : m_state(state)
    , m_end_program(std::move(end_program))
    , m_open_chart(std::move(open_chart)) {}

// The picker holds the run's state by reference, so it may not outlive this object's owner.
Startup::~Startup() {
    delete m_picker.data();
}

void Startup::begin() {
    m_splash = std::make_unique<SplashWindow>([this] { decide(); });
    m_splash->show();
}

void Startup::decide() {
    // Every file of the program's own is named from this folder's text.
    if (!platform::current_directory_named_exactly()) {
        m_splash->close();
        platform::show_message(platform::folder_name_not_held(platform::current_directory()) +
                                   " Start the program from a folder whose name it can hold.",
                               platform::MessageIcon::Error);
        if (m_end_program) {
            m_end_program();
        }
        return;
    }
    m_state.program_folder = platform::program_folder_from(platform::current_directory());
    m_decision = session::decide_startup(m_state.program_folder);
    if (m_decision.path == session::StartupPath::Normal) {
        m_state.first_run = false;
        if (auto record = settings::load_settings(
                platform::join_path(m_state.program_folder, settings::settings_file_name))) {
            session::settle_airport_count(m_state.program_folder, *record);
            m_state.settings = std::move(*record);
        }
        m_state.preferences = settings::load_preferences(m_state.program_folder);
        m_splash->close();
        if (!m_request || !open_requested_chart(*m_request)) {
            open_picker();
        }
        return;
    }
    m_state.first_run = true;
    m_splash->close();
    if (m_decision.path == session::StartupPath::DamagedSettings) {
        platform::show_message(session::damaged_settings_message(m_decision),
                               platform::MessageIcon::Warning);
        m_setup = new SetupWindow(
            m_state, [this] { finish_damaged_setup(); },
            [this] {
                session::put_damaged_settings_back(m_state.program_folder, m_decision);
                if (m_end_program) {
                    m_end_program();
                }
            });
    } else {
        m_setup = new SetupWindow(
            m_state, [this] { open_picker(); }, m_end_program);
    }
    m_setup->show();
}

// The same simulator folder as before keeps the database: the picker lists it, and the new
// settings take its count.
void Startup::finish_damaged_setup() {
    if (session::keep_database_after_setup(m_state.program_folder, m_decision,
                                           m_state.settings.fs_path)) {
        m_state.first_run = false;
        session::settle_airport_count(m_state.program_folder, m_state.settings);
    }
    open_picker();
}

void Startup::open_picker() {
    m_picker = open_airport_picker(m_state, chart_exits(), m_open_chart);
}

ChartExits Startup::chart_exits() {
    return {m_end_program, [this] {
                open_picker();
            }};
}

// As if both had been typed into the picker and "GET AIRPORT" pressed: each ICAO stands for the
// first line that has it, and the last record with that line's text is loaded. The picker's
// preparation is skipped, so its reading of the variation grid is done here.
bool Startup::open_requested_chart(const ChartRequest& request) {
    const std::vector<airportdb::AirportHead> heads =
        airportdb::list_airports(m_state.program_folder);
    const auto departure = airportdb::first_with_icao(heads, request.departure);
    const auto destination = airportdb::first_with_icao(heads, request.destination);
    if (!departure || !destination) {
        platform::show_message(
            picker::unknown_airport_message(departure ? request.destination : request.departure),
            platform::MessageIcon::Warning);
        return false;
    }
    // As in the picker, a table that cannot be read leaves every variation 0, which is not shown.
    (void)scan::load_magvar_grid(
        m_state.magvar_grid, platform::join_path(m_state.settings.fs_path, "scenery\\magdec.bgl"));
    const airportdb::AirportHead& from = heads[*departure];
    const airportdb::AirportHead& to = heads[*destination];
    airportdb::FoundAirports found =
        airportdb::find_airports(m_state.program_folder, airportdb::line_text(from.icao, from.name),
                                 airportdb::line_text(to.icao, to.name));
    if (found.departure) {
        m_state.departure_airport = std::move(*found.departure);
    }
    if (found.destination) {
        m_state.destination_airport = std::move(*found.destination);
    }
    m_open_chart(m_state, m_state.departure_airport, m_state.destination_airport, chart_exits());
    return true;
}

} // namespace velquist::app
