// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::testing {

// A fresh folder under the system's temporary directory, removed with everything in it when the
// object goes away.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }

    // Writes a file at a path relative to the folder, creating the folders on the way.
    std::filesystem::path write(std::string_view relative, std::string_view content) const;
    std::filesystem::path write(std::string_view relative,
                                const std::vector<std::uint8_t>& content) const;
    std::filesystem::path make_folder(std::string_view relative) const;
    bool exists(std::string_view relative) const;
    std::vector<std::uint8_t> read(std::string_view relative) const;

private:
    std::filesystem::path m_path;
};

// The file name of UTF-8 text: the same bytes on POSIX, the wide name on Windows (where a
// narrow name would be read in the system's code page).
std::filesystem::path utf8_path(std::string_view utf8);

// Changes the current directory for the lifetime of the object.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& dir);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace velquist::testing
