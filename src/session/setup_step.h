// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/app_state.h"
#include "settings/settings_record.h"

#include <optional>
#include <string>

namespace velquist::session {

// What the setup window shows after "NEXT STEP --->", and whether the setup is finished.
struct SetupOutcome {
    std::string message;
    bool warning = false;
    bool finished = false;
};

// The setup's last step: the chosen simulator folder must hold FS2002.EXE; the state then takes
// the settings made for it, and the settings file must be written in the program folder. `folder`
// is the chosen folder in Windows-1252, nullopt when its name holds a character Windows-1252 lacks
// (`shown` is that name as near as Windows-1252 comes). A refused folder leaves the state as it
// was.
SetupOutcome take_setup_step(AppState& state, const std::optional<std::string>& folder,
                             const std::string& shown, settings::SimulatorVersion version);

} // namespace velquist::session
