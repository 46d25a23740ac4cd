// SPDX-License-Identifier: GPL-3.0-or-later
#include "airport_key.h"

#include "base/text_case.h"
#include "platform/ansi_text.h"

namespace velquist::tools {

// Looks for both kinds of match in one pass that does not stop early, so later duplicates replace
// earlier ones; the key is converted to code page 1252 first, and only the identifier comparison
// uses its upper-case copy.
std::optional<airportdb::AirportHead>
find_airport_head(const std::vector<airportdb::AirportHead>& heads, const std::string& key) {
    const std::string text = platform::utf8_to_cp1252(key);
    const std::string icao = base::upper_case(text);
    std::optional<airportdb::AirportHead> by_line;
    std::optional<airportdb::AirportHead> by_icao;
    for (const airportdb::AirportHead& head : heads) {
        if (airportdb::line_text(head.icao, head.name) == text) {
            by_line = head;
        }
        if (head.icao == icao) {
            by_icao = head;
        }
    }
    return by_line ? by_line : by_icao;
}

} // namespace velquist::tools
