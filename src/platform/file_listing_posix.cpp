// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text_case.h"
#include "platform/file_listing.h"
#include "platform/paths.h"

#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

namespace velquist::platform {

// The folder's entries read straight from the system, so that a name that is not listed costs
// nothing beyond its look and a listed one only a copy of its name.
struct FileListing::Listing {
    explicit Listing(DIR* opened)
        : dir(opened) {}
    ~Listing() { ::closedir(dir); }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    DIR* dir;
};

namespace {

// A leading "." hides a name; the extension is matched on the system's bytes, whose ASCII letters
// are the program's.
bool listed_name(std::string_view name) {
    constexpr std::string_view extension = ".bgl";
    return name.size() > extension.size() && name.front() != '.' &&
           base::equal_ignoring_ascii_case(name.substr(name.size() - extension.size()), extension);
}

// An ordinary file, also through a link; the entry's own type answers for most names without a
// look at the file.
bool regular_file(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat info {};
    return ::fstatat(::dirfd(dir), entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

} // namespace

FileListing::FileListing() = default;
FileListing::~FileListing() = default;
FileListing::FileListing(FileListing&&) noexcept = default;
FileListing& FileListing::operator=(FileListing&&) noexcept = default;

FileListing::FileListing(std::string_view folder) {
    auto resolved =
        std::make_shared<ListedFolder>(ListedFolder{std::string(folder), resolve_path(folder)});
    DIR* dir = ::opendir(resolved->path.c_str());
    struct stat info {};
    if (dir != nullptr ? ::fstat(::dirfd(dir), &info) == 0
                       : ::stat(resolved->path.c_str(), &info) == 0) {
        m_identity = EntryIdentity{static_cast<std::uint64_t>(info.st_dev),
                                   static_cast<std::uint64_t>(info.st_ino)};
    }
    if (dir == nullptr) {
        m_failed = true;
        return;
    }
    m_listing = std::make_unique<Listing>(dir);
    m_folder = std::move(resolved);
}

std::optional<ListedFile> FileListing::next_entry() {
    while (m_listing) {
        errno = 0;
        const dirent* entry = ::readdir(m_listing->dir);
        if (entry == nullptr) {
            m_failed = m_failed || errno != 0;
            m_listing.reset();
            break;
        }
        if (listed_name(entry->d_name) && regular_file(m_listing->dir, *entry)) {
            return ListedFile{m_folder, entry->d_name};
        }
    }
    return std::nullopt;
}

} // namespace velquist::platform
