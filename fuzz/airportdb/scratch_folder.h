// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace velquist::fuzzing {

// A program folder of this fuzzer process's own under the temporary directory, for the
// database file each input writes; made on first use.
inline const std::string& scratch_folder(const char* fuzzer_name) {
    static const std::string folder = [fuzzer_name] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("velquist-fuzz-" + std::string(fuzzer_name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

} // namespace velquist::fuzzing
