// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::settings {

// The part of Qt's INI format our preferences use: "[section]" lines and "key=value" lines, keys
// outside any section belonging to "General", comments after ";" or "#". Values are plain words,
// so a value's surrounding double quotes are taken off and nothing else is unescaped. Whatever the
// bytes, reading never fails: a line that is neither a section nor a key is skipped, and of a key
// given twice in one section the last counts. Entries are kept in their order, unknown ones too, so
// a file written by a later version keeps what it holds when this one saves.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Replaces the key's value, or adds the key at the end of its section (a new section at the
    // end of the text).
    void set(std::string_view section, std::string_view key, std::string_view value);

    // One line a key, sections in their order, "General" written as Qt writes it.
    std::string text() const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    Section& section_named(std::string_view name);

    std::vector<Section> m_sections;
};

} // namespace velquist::settings
