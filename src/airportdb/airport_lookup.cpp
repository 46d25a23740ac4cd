// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_lookup.h"

#include "airportdb/airport_record.h"
#include "base/text_case.h"

#include <algorithm>
#include <string>

namespace velquist::airportdb {

namespace {

// Finds airports in a list of heads that has already been read, by ICAO identifier or by whole
// line text, and turns a pair of lines into loaded records. ICAO comparisons fold letter case,
// while line comparisons are exact. Where lines repeat, typed text resolves to the first one and
// loading to the last. Forward searches give an index into the list, whereas the backward one
// gives the record position that loading takes.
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
    const std::string wanted = base::upper_case(trimmed(icao));
    // An empty identifier would otherwise match the first airport stored without an ICAO.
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
    // The text is compared untrimmed here, so a line with a blank typed before it is not found as
    // a line.
    if (auto line = first_where(heads, [&](const AirportHead& head) {
            return line_text(head.icao, head.name) == typed;
        })) {
        return line;
    }
    return first_with_icao(heads, typed);
}

bool completes_line(std::string_view typed, std::string_view line) {
    // The blanks a text field trims, the no-break space among them.
    constexpr std::string_view blanks = " \t\n\v\f\r\xA0";
    const std::size_t first = typed.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return false;
    }
    const std::string wanted =
        base::upper_case(typed.substr(first, typed.find_last_not_of(blanks) - first + 1));
    const std::string upper = base::upper_case(line);
    // The prefix may run past the identifier: "eddf - f" completes "EDDF - Frankfurt Main".
    if (upper.starts_with(wanted)) {
        return true;
    }
    // The first separator ends the identifier, so a later " - " belongs to the name.
    const std::size_t dash = upper.find(" - ");
    if (dash == std::string::npos) {
        return false;
    }
    // Words of the name: each run after a blank, so "new y" completes "New York" too.
    for (std::size_t pos = dash + 3; pos < upper.size(); ++pos) {
        const bool word_start = pos == dash + 3 || upper[pos - 1] == ' ';
        // In "EDDF - Frankfurt Main" the name starts at 7 and its second word at 17, so "main"
        // matches there, while "furt" fails because it starts inside a word.
        if (word_start && upper[pos] != ' ' && upper.compare(pos, wanted.size(), wanted) == 0) {
            return true;
        }
    }
    return false;
}

std::int32_t last_with_line(const std::vector<AirportHead>& heads, std::string_view line) {
    const auto last =
        std::ranges::find_if(heads.rbegin(), heads.rend(), [&](const AirportHead& head) {
            return line_text(head.icao, head.name) == line;
        });
    return last == heads.rend() ? 0 : last->position;
}

FoundAirports find_listed_airports(std::string_view program_folder,
                                   const std::vector<AirportHead>& heads,
                                   std::string_view departure_line,
                                   std::string_view destination_line) {
    FoundAirports found = load_airports(program_folder, last_with_line(heads, departure_line),
                                        last_with_line(heads, destination_line));
    // A position from an outdated list can hold a different airport, so the loaded record must
    // still give the line asked for.
    const auto stands_for = [](const std::optional<AirportRecord>& record, std::string_view line) {
        return record && line_text(record->icao, record->name) == line;
    };
    if (stands_for(found.departure, departure_line) &&
        stands_for(found.destination, destination_line)) {
        return found;
    }
    return find_airports(program_folder, departure_line, destination_line);
}

} // namespace velquist::airportdb
