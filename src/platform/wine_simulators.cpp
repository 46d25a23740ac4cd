// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wine_simulators.h"

#include "base/text_case.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace velquist::platform {

namespace {

namespace fs = std::filesystem;

// Levels count from drive_c as 0, so "Program Files/Microsoft Games/Fs2002" is level 3: a folder
// there is still read for the program, but its subfolders are not entered.
constexpr int deepest_level = 3;

bool is_real_folder(const fs::directory_entry& entry) {
    std::error_code error;
    // is_directory follows links, so a link to a folder passes the first test and needs the second
    // to be turned away.
    return entry.is_directory(error) && !entry.is_symlink(error);
}

// $WINEPREFIX is often ~/.wine itself, written another way.
fs::path same_folder_once(const fs::path& folder) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(folder, error);
    // Two spellings of one prefix come out as the same path here, which the plain text comparison
    // in add relies on to drop duplicates.
    return error ? folder : canonical;
}

// One object searches all the prefixes in turn, so they share a single folder budget and one
// result list.
class SimulatorSearch {
public:
    explicit SimulatorSearch(std::size_t most_folders)
        : m_folders_left(most_folders) {}

    void search_prefix(const fs::path& prefix) {
        std::error_code error;
        const fs::path drive_c = prefix / "drive_c";
        if (fs::is_directory(drive_c, error)) {
            search(drive_c, 0);
        }
    }

    std::vector<std::string> found;

private:
    void search(const fs::path& folder, int level) {
        // Returning at zero also keeps the unsigned count from wrapping round.
        if (m_folders_left == 0) {
            return;
        }
        --m_folders_left;
        std::vector<fs::path> subfolders;
        bool has_simulator = false;
        std::error_code error;
        // An error ends the loop without failing the search: an unreadable folder counts as empty,
        // and entries already read are kept.
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (is_real_folder(*it)) {
                subfolders.push_back(it->path());
            } else if (base::equal_ignoring_ascii_case(it->path().filename().string(),
                                                       "fs2002.exe")) {
                has_simulator = true;
            }
        }
        if (has_simulator) {
            add(folder.string());
        }
        if (level == deepest_level) {
            return;
        }
        // Directory order is unspecified; sorting keeps both the result order and the point where
        // the budget runs out repeatable.
        std::sort(subfolders.begin(), subfolders.end());
        for (const fs::path& subfolder : subfolders) {
            search(subfolder, level + 1);
        }
    }

    void add(const std::string& folder) {
        if (std::find(found.begin(), found.end(), folder) == found.end()) {
            found.push_back(folder);
        }
    }

    std::size_t m_folders_left;
};

} // namespace

std::vector<std::string> wine_simulator_folders(const std::optional<std::string>& wineprefix,
                                                const std::string& home, std::size_t most_folders) {
    std::vector<fs::path> prefixes;
    // An empty value counts as unset.
    if (wineprefix && !wineprefix->empty()) {
        prefixes.emplace_back(*wineprefix);
    }
    const fs::path home_folder(home);
    prefixes.push_back(home_folder / ".wine");
    std::vector<fs::path> shared;
    std::error_code error;
    for (fs::directory_iterator it(home_folder / ".local" / "share" / "wineprefixes", error), end;
         !error && it != end; it.increment(error)) {
        if (is_real_folder(*it)) {
            shared.push_back(it->path());
        }
    }
    // Only the shared prefixes are sorted, so the two before them keep their precedence in the
    // results and the budget.
    std::sort(shared.begin(), shared.end());
    prefixes.insert(prefixes.end(), shared.begin(), shared.end());

    SimulatorSearch search(most_folders);
    for (const fs::path& prefix : prefixes) {
        search.search_prefix(same_folder_once(prefix));
    }
    return search.found;
}

} // namespace velquist::platform
