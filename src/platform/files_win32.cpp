// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <windows.h>

namespace velquist::platform {

namespace fs = std::filesystem;

std::optional<EntryIdentity> entry_identity(std::string_view path) {
    const HANDLE handle = CreateFileW(resolve_path(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known) {
        return std::nullopt;
    }
    return EntryIdentity{info.dwVolumeSerialNumber,
                         (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                             info.nFileIndexLow};
}

bool rename_native(const fs::path& source, const fs::path& target) {
    return MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

unsigned long process_number() {
    return static_cast<unsigned long>(GetCurrentProcessId());
}

} // namespace velquist::platform
