// SPDX-License-Identifier: GPL-3.0-or-later
// velquist's own options, run as a user runs them from a shell.
#include "run_tool.h"

#include <gtest/gtest.h>

namespace velquist {
namespace {

using testing::run_tool;

TEST(VelquistCommandLine, HelpListsBothOptionsAndAWrongLineIsRefused) {
    const auto help = run_tool(VELQUIST_APP, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--departure"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--destination"), std::string::npos) << help.out;

    const auto alone = run_tool(VELQUIST_APP, {"--destination", "KSEA"});
    EXPECT_NE(alone.status, 0);
    EXPECT_NE(alone.err.find("--departure"), std::string::npos) << alone.err;

    const auto unknown = run_tool(VELQUIST_APP, {"--arrival", "KSEA"});
    EXPECT_NE(unknown.status, 0);
}

} // namespace
} // namespace velquist
