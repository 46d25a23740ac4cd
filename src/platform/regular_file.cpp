// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

#include "platform/paths.h"

#include <utility>

namespace velquist::platform {

// Sorts the open modes by what they ask of an open, and sees to it that one object owns each
// descriptor. A move leaves -1 behind, so two objects do not close the same file. Opening by text
// resolves the path, then goes on as open_native.
bool RegularFile::reads(OpenMode mode) {
    return mode == OpenMode::Read || mode == OpenMode::ReadCreating;
}

bool RegularFile::creates(OpenMode mode) {
    return mode == OpenMode::ReadCreating || mode == OpenMode::WriteCreating ||
           mode == OpenMode::WriteNew;
}

bool RegularFile::exclusive(OpenMode mode) {
    return mode == OpenMode::WriteNew;
}

std::optional<RegularFile> RegularFile::open(std::string_view path, OpenMode mode) {
    return open_native(resolve_path(path), mode);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        // Closed first, or the old descriptor would be lost. Its result is dropped here and in the
        // destructor, so a caller who must know of failed writes calls close() before.
        static_cast<void>(close());
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

RegularFile::~RegularFile() {
    static_cast<void>(close());
}

} // namespace velquist::platform
