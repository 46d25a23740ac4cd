// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_state.h"
#include "app/setup_window.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace velquist::app {

class SplashWindow;

// The program's entry: the splash, then the start-up decision, then the picker or the setup.
class Startup : public QObject {
    Q_OBJECT
public:
    Startup(AppState& state, std::function<void()> end_program);
    ~Startup() override;

    void begin();

    SplashWindow* splash() const { return m_splash.get(); }
    SetupWindow* setup() const { return m_setup; }

private:
    void decide();

    AppState& m_state;
    std::function<void()> m_end_program;
    std::unique_ptr<SplashWindow> m_splash;
    QPointer<SetupWindow> m_setup;
};

} // namespace velquist::app
