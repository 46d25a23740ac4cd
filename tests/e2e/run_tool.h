// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace velquist::testing {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a built program with these arguments, as a user would from a shell, and collects its exit
// status and both outputs.
ToolRun run_tool(const std::string& program, const std::vector<std::string>& args);

} // namespace velquist::testing
