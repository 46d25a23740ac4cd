// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_lookup.h"

#include "airportdb/airport_record.h"
#include "base/text_case.h"

#include <algorithm>

namespace velquist::airportdb {

namespace {

// Resolves typed text to an index into the caller's airport list. find_typed_airport compares
// whole picker lines first and falls back to first_with_icao; both search through first_where, so
// the lowest index wins among duplicates.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<std::size_t> first_where(const std::vector<AirportHead>& heads, auto matches) {
    const auto it = std::ranges::find_if(heads, matches);
    if (it == heads.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - heads.begin());
}

} // namespace

std::optional<std::size_t> first_with_icao(const std::vector<AirportHead>& heads,
                                           std::string_view icao) {
    // Only the typed side is trimmed, and only of spaces: " kabc " becomes "KABC", while a listed
    // identifier is compared with its blanks kept.
    const std::string wanted = base::upper_case(trimmed(icao));
    // Without this, blank input would match an airport whose identifier is empty.
    if (wanted.empty()) {
        return std::nullopt;
    }
    return first_where(
        heads, [&](const AirportHead& head) { return base::upper_case(head.icao) == wanted; });
}

std::optional<std::size_t> find_typed_airport(const std::vector<AirportHead>& heads,
                                              std::string_view typed) {
    if (trimmed(typed).empty()) {
        return std::nullopt;
    }
    // The line comparison uses the untrimmed text and respects letter case.
    if (auto line = first_where(heads, [&](const AirportHead& head) {
            return line_text(head.icao, head.name) == typed;
        })) {
        return line;
    }
    return first_with_icao(heads, typed);
}

} // namespace velquist::airportdb
