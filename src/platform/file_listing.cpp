// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_listing.h"

#include "base/text_case.h"
#include "platform/native_files.h"
#include "platform/paths.h"

#include <system_error>

namespace velquist::platform {

namespace fs = std::filesystem;

static bool is_listed(const fs::directory_entry& entry) {
    std::error_code ec;
    if (!entry.is_regular_file(ec)) {
        return false;
    }
    const std::string name = path_text(entry.path().filename());
    constexpr std::string_view extension = ".bgl";
    if (hidden_or_system(entry.path()) || name.size() <= extension.size()) {
        return false;
    }
    return base::equal_ignoring_ascii_case(
        std::string_view(name).substr(name.size() - extension.size()), extension);
}

FileListing::FileListing(std::string_view folder) {
    std::error_code ec;
    m_it = fs::directory_iterator(resolve_path(folder), ec);
    if (ec) {
        m_it = fs::directory_iterator();
        m_failed = true;
    }
}

std::string FileListing::next_name() {
    auto entry = next_entry();
    return entry ? std::move(entry->name) : std::string();
}

std::optional<FileListing::Entry> FileListing::next_entry() {
    std::error_code ec;
    while (m_it != fs::directory_iterator()) {
        const fs::directory_entry entry = *m_it;
        m_it.increment(ec);
        if (ec) {
            m_it = fs::directory_iterator();
            m_failed = true;
        }
        if (is_listed(entry)) {
            return Entry{path_text(entry.path().filename()), entry.path()};
        }
    }
    return std::nullopt;
}

int count_bgl_files(std::string_view folder) {
    FileListing listing(folder);
    int count = 0;
    while (!listing.next_name().empty()) {
        ++count;
    }
    return count;
}

} // namespace velquist::platform
