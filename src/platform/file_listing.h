// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velquist::platform {

// A folder as a listing found it, shared by the files listed in it, so that each can still be
// opened and named after the listing has moved on to the next folder.
struct ListedFolder {
    // As the program names it.
    std::string text;
    // As the system resolved it.
    std::filesystem::path path;
};

// A file as its folder's listing gave it. Only the name is kept per file: the listing of a large
// folder builds no path for each of its files, whoever opens one builds it.
struct ListedFile {
    std::shared_ptr<const ListedFolder> folder;
    // As the system listed it.
    std::filesystem::path::string_type native_name;

    // The program's text for the name, and for the whole path.
    std::string name() const;
    std::string text() const;
    // As the system listed it, so that it is opened under that very name and not resolved again.
    std::filesystem::path path() const;
};

// The "*.bgl" names of one folder, handed out one per request in the order the system lists
// them, unsorted: ordinary files only (no folders, nothing hidden), the extension matched with
// letter case ignored. After the last name it gives the empty text, and keeps giving it. A folder
// that cannot be listed, or whose listing breaks off, lists nothing more and says so.
class FileListing {
public:
    FileListing();
    explicit FileListing(std::string_view folder);
    ~FileListing();
    FileListing(FileListing&&) noexcept;
    FileListing& operator=(FileListing&&) noexcept;

    std::string next_name();
    // The next file as next_name() gives it; nullopt after the last one.
    std::optional<ListedFile> next_entry();

    // The folder could not be opened for listing, or the system failed in the middle of it.
    bool failed() const { return m_failed; }
    // What tells the folder from every other, asked once of the folder as it was opened (or of
    // what its name leads to when it could not be listed); nullopt when that does not exist.
    const std::optional<EntryIdentity>& folder_identity() const { return m_identity; }

private:
    // The system's listing in progress, ended (none) after the last name or a failure.
    struct Listing;
    std::unique_ptr<Listing> m_listing;
    std::shared_ptr<const ListedFolder> m_folder;
    std::optional<EntryIdentity> m_identity;
    bool m_failed = false;
};

// How many names a listing of the folder gives.
int count_bgl_files(std::string_view folder);

} // namespace velquist::platform
