// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picker_handoff.h"

#include <cstdio>

namespace velquist::app {

void open_airport_picker(AppState& state, std::function<void()> end_program) {
    std::fprintf(stderr, "Velquist: settings ready in %s; the airport picker is not built yet.\n",
                 state.program_folder.c_str());
    end_program();
}

} // namespace velquist::app
