// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print_system.h"

namespace velquist::platform {

// Without CUPS the print engine's own end of document is all the program learns.
bool print_system_took_document(std::string_view) {
    return true;
}

} // namespace velquist::platform
