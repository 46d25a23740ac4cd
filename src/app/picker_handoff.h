// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_state.h"

#include <functional>

namespace velquist::app {

// Opens the airport picker once start-up or setup is done with the run's state.
void open_airport_picker(AppState& state, std::function<void()> end_program);

} // namespace velquist::app
