// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velquist::base {

// The project's version from the top CMakeLists.txt, so every program's --version says the same.
inline constexpr std::string_view version = VELQUIST_VERSION;

// What --version prints: "velquist-db 3.0".
inline std::string version_line(std::string_view program) {
    return std::string(program) + " " + std::string(version);
}

} // namespace velquist::base
