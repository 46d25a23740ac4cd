// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velquist::tools {

// Exit codes of the command-line tools; options the parser rejects exit with exit_usage.
inline constexpr int exit_ok = 0;
inline constexpr int exit_usage = 2;
inline constexpr int exit_no_database = 3;
inline constexpr int exit_damaged_database = 4;
inline constexpr int exit_no_match = 5;
// velquist-chart's picture or page could not be written.
inline constexpr int exit_cannot_write = 6;

} // namespace velquist::tools
