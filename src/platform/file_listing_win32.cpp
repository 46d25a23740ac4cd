// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text_case.h"
#include "platform/file_listing.h"
#include "platform/native_files.h"
#include "platform/paths.h"

#include <system_error>

namespace velquist::platform {

namespace fs = std::filesystem;

struct FileListing::Listing {
    fs::directory_iterator it;
};

namespace {

bool is_listed(const fs::directory_entry& entry) {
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

} // namespace

FileListing::FileListing() = default;
FileListing::~FileListing() = default;
FileListing::FileListing(FileListing&&) noexcept = default;
FileListing& FileListing::operator=(FileListing&&) noexcept = default;

FileListing::FileListing(std::string_view folder)
    : m_identity(entry_identity(folder)) {
    auto resolved =
        std::make_shared<ListedFolder>(ListedFolder{std::string(folder), resolve_path(folder)});
    std::error_code ec;
    fs::directory_iterator it(resolved->path, ec);
    if (ec) {
        m_failed = true;
        return;
    }
    m_listing = std::make_unique<Listing>(Listing{std::move(it)});
    m_folder = std::move(resolved);
}

std::optional<ListedFile> FileListing::next_entry() {
    std::error_code ec;
    while (m_listing && m_listing->it != fs::directory_iterator()) {
        const fs::directory_entry entry = *m_listing->it;
        m_listing->it.increment(ec);
        if (ec) {
            m_listing.reset();
            m_failed = true;
        }
        if (is_listed(entry)) {
            return ListedFile{m_folder, entry.path().filename().native()};
        }
    }
    m_listing.reset();
    return std::nullopt;
}

} // namespace velquist::platform
