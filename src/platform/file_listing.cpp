// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_listing.h"

#include "platform/native_files.h"
#include "platform/paths.h"

namespace velquist::platform {

std::string ListedFile::name() const {
    return path_text(std::filesystem::path(native_name));
}

std::string ListedFile::text() const {
    return join_path(folder->text, name());
}

std::filesystem::path ListedFile::path() const {
    return folder->path / native_name;
}

std::string FileListing::next_name() {
    const auto entry = next_entry();
    return entry ? entry->name() : std::string();
}

int count_bgl_files(std::string_view folder) {
    FileListing listing(folder);
    int count = 0;
    while (listing.next_entry()) {
        ++count;
    }
    return count;
}

} // namespace velquist::platform
