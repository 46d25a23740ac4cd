// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velquist::platform {

// The "*.bgl" names of one folder, handed out one per request in the order the system lists
// them, unsorted: ordinary files only (no folders, nothing hidden), the extension matched with
// letter case ignored. After the last name it gives the empty text, and keeps giving it. A folder
// that cannot be listed, or whose listing breaks off, lists nothing more and says so.
class FileListing {
public:
    FileListing() = default;
    explicit FileListing(std::string_view folder);

    std::string next_name();
    // The next file as next_name() gives it, with its path as the system listed it, so that it is
    // opened under that very name and not resolved again; nullopt after the last one.
    struct Entry {
        std::string name;
        std::filesystem::path path;
    };
    std::optional<Entry> next_entry();

    // The folder could not be opened for listing, or the system failed in the middle of it.
    bool failed() const { return m_failed; }

private:
    std::filesystem::directory_iterator m_it;
    bool m_failed = false;
};

// How many names a listing of the folder gives.
int count_bgl_files(std::string_view folder);

} // namespace velquist::platform
