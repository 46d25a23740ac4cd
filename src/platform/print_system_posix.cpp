// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print_system.h"

#include <cups/cups.h>
#include <string>

namespace velquist::platform {

namespace {

constexpr std::string_view stopped_state = "5"; // IPP printer-state "stopped"

bool queue_stopped(const std::string& name, const std::string& instance) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(),
                                         instance.empty() ? nullptr : instance.c_str());
    if (dest == nullptr) {
        return true;
    }
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state != nullptr && state == stopped_state;
    cupsFreeDests(1, dest);
    return stopped;
}

} // namespace

bool print_system_took_document(std::string_view printer) {
    // Qt's CUPS engine submits the document with cupsPrintFile when the painter ends, on the
    // painting thread, and drops the answer; libcups keeps the status of the thread's last
    // request, so it must be read before any other request replaces it.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        return false;
    }
    const std::size_t slash = printer.find('/');
    const std::string name(printer.substr(0, slash));
    const std::string instance(slash == std::string_view::npos ? std::string_view()
                                                               : printer.substr(slash + 1));
    return !queue_stopped(name, instance);
}

} // namespace velquist::platform
