// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_text.h"

#include <algorithm>

namespace velquist::settings {

namespace {

// Parses INI text into ordered lists of sections and entries, answers lookups from them and writes
// them back. The constructor stores each pair through set, the call later edits use, so a repeated
// key keeps its first position with its last value, and a repeated header adds to the section it
// named before. Output is rebuilt from the lists alone, so comments and skipped lines are not
// carried over. Names and keys are matched byte for byte, case included.
constexpr std::string_view general_section = "General";

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    // A view of blanks only has no first position, and substr would throw on npos.
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::string_view unquoted(std::string_view value) {
    // The size check stops a lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniText::IniText(std::string_view text) {
    std::string_view current = general_section;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        // Steps past the newline but not past the end: for "a=1" without one, end is 3 and the 4
        // is cut back to 3.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // An unclosed header or "[]" leaves the section before it in force; "[ ]" trims to an
            // empty name, whose keys are then dropped.
            if (line.back() == ']' && line.size() > 2) {
                current = trimmed(line.substr(1, line.size() - 2));
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        if (!key.empty() && !current.empty()) {
            set(current, key, unquoted(trimmed(line.substr(equals + 1))));
        }
    }
}

IniText::Section& IniText::section_named(std::string_view name) {
    const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                    [name](const Section& s) { return s.name == name; });
    if (found != m_sections.end()) {
        return *found;
    }
    // Growing the vector can move the sections, so a reference returned earlier must not be kept
    // across this call.
    return m_sections.emplace_back(Section{std::string(name), {}});
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
    for (const Section& s : m_sections) {
        if (s.name != section) {
            continue;
        }
        for (const Entry& e : s.entries) {
            if (e.key == key) {
                return e.value;
            }
        }
    }
    return std::nullopt;
}

void IniText::set(std::string_view section, std::string_view key, std::string_view value) {
    std::vector<Entry>& entries = section_named(section).entries;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [key](const Entry& e) { return e.key == key; });
    if (found != entries.end()) {
        found->value = value;
    } else {
        entries.push_back({std::string(key), std::string(value)});
    }
}

std::string IniText::text() const {
    std::string out;
    for (const Section& s : m_sections) {
        if (s.entries.empty()) {
            continue;
        }
        if (!out.empty()) {
            out += '\n';
        }
        out += '[' + s.name + "]\n";
        for (const Entry& e : s.entries) {
            out += e.key + '=' + e.value + '\n';
        }
    }
    return out;
}

} // namespace velquist::settings
