// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/picker_handoff.h"
#include "app/setup_window.h"
#include "app/splash_window.h"
#include "platform/paths.h"
#include "session/startup_decision.h"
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
    m_state.program_folder = platform::program_folder_from(platform::current_directory());
    if (session::decide_startup(m_state.program_folder) == session::StartupPath::Normal) {
        m_state.first_run = false;
        if (auto record = settings::load_settings(
                platform::join_path(m_state.program_folder, settings::settings_file_name))) {
            m_state.adopt_settings(std::move(*record));
        }
        m_splash->close();
        open_picker();
        return;
    }
    m_state.first_run = true;
    m_splash->close();
    m_setup = new SetupWindow(
        m_state, [this] { open_picker(); }, m_end_program);
    m_setup->show();
}

void Startup::open_picker() {
    m_picker = open_airport_picker(m_state, m_end_program, m_open_chart);
}

} // namespace velquist::app
