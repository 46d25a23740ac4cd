// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace velquist::platform {

// Asks the print system about the document just submitted from this thread to `printer` (a
// queue name, "name/instance" for an instance), for what the print engine does not pass on.
// False when the system refused the document (a queue that rejects jobs or no longer exists) or
// the queue is stopped, which is where a queue whose device failed ends up: the document then
// waits until someone restarts it. A device that fails later, while the document waits or
// prints, cannot be known here.
[[nodiscard]] bool print_system_took_document(std::string_view printer);

} // namespace velquist::platform
