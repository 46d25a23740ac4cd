// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/picker_handoff.h"
#include "app/setup_window.h"
#include "session/app_state.h"
#include "session/startup_decision.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velquist::app {

class SplashWindow;

// Airports asked for on the command line, by ICAO identifier.
struct ChartRequest {
    std::string departure;
    std::string destination;
};

// The program's entry: the splash, then the start-up decision, then the picker or the setup. The
// picker opens again whenever the chart goes back to the airport list.
class Startup : public QObject {
    Q_OBJECT
public:
    Startup(session::AppState& state, std::function<void()> end_program,
            ChartOpener open_chart = open_chart_window);
    ~Startup() override;

    // On a normal start, the chart opens on these airports instead of the picker.
    void request_chart(ChartRequest request) { m_request = std::move(request); }

    void begin();

    SplashWindow* splash() const { return m_splash.get(); }
    SetupWindow* setup() const { return m_setup; }
    QWidget* picker() const { return m_picker; }

private:
    void decide();
    void open_picker();
    void finish_damaged_setup();
    bool open_requested_chart(const ChartRequest& request);
    ChartExits chart_exits();

    session::AppState& m_state;
    std::function<void()> m_end_program;
    ChartOpener m_open_chart;
    std::optional<ChartRequest> m_request;
    session::StartupDecision m_decision;
    std::unique_ptr<SplashWindow> m_splash;
    QPointer<SetupWindow> m_setup;
    QPointer<QWidget> m_picker;
};

} // namespace velquist::app
