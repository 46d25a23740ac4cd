// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_common/airport_key.h"

#include "base/text_case.h"
#include "platform/ansi_text.h"

namespace velquist::tools {

// m_icao is made from m_text, so m_text must stay declared first in the class: members are
// initialised in declaration order.
AirportKey::AirportKey(const std::string& key)
    : m_text(platform::utf8_to_cp1252(key))
    , m_icao(base::upper_case(m_text)) {}

// Line text must match in exact case; only the identifier comparison uses the upper-cased key.
void AirportKey::offer(const airportdb::AirportHead& head) {
    if (airportdb::line_text(head.icao, head.name) == m_text) {
        m_by_line = head.position;
    }
    if (head.icao == m_icao) {
        m_by_icao = head.position;
    }
}

} // namespace velquist::tools
