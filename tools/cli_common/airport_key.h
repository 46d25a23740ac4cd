// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velquist::tools {

// The record a command-line key (UTF-8) names, found while the database's heads go by: by line
// text ("KSEA - Seattle Tacoma Intl") first, then by ICAO identifier in any letter case; the last
// match wins.
class AirportKey {
public:
    explicit AirportKey(const std::string& key);

    void offer(const airportdb::AirportHead& head);
    std::optional<std::int32_t> position() const { return m_by_line ? m_by_line : m_by_icao; }

private:
    std::string m_text;
    std::string m_icao;
    std::optional<std::int32_t> m_by_line;
    std::optional<std::int32_t> m_by_icao;
};

} // namespace velquist::tools
