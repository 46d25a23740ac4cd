// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquist::platform {

namespace fs = std::filesystem;

std::optional<EntryIdentity> entry_identity(std::string_view path) {
    struct stat info {};
    if (::stat(resolve_path(path).c_str(), &info) != 0) {
        return std::nullopt;
    }
    return EntryIdentity{static_cast<std::uint64_t>(info.st_dev),
                         static_cast<std::uint64_t>(info.st_ino)};
}

bool rename_native(const fs::path& source, const fs::path& target) {
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        return false;
    }
    // The rename is done; a folder that cannot be flushed (some file systems refuse) leaves it to
    // the system's own write-back, which is all that can be had there.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        static_cast<void>(::fsync(fd));
        ::close(fd);
    }
    return true;
}

unsigned long process_number() {
    return static_cast<unsigned long>(::getpid());
}

} // namespace velquist::platform
