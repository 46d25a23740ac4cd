// SPDX-License-Identifier: GPL-3.0-or-later
// velquist's own options, run as a user runs them from a shell.
#include "e2e/run_tool.h"

#include <gtest/gtest.h>

namespace velquist {
namespace {

using testing::run_tool;

// Runs the built programs as child processes and judges them only by exit status and printed text.
// The first test covers the main program's option pair, the second runs one table of programs
// through --version and --help. The tests share no state, so they can run in any order.
TEST(VelquistCommandLine, HelpListsBothOptionsAndAWrongLineIsRefused) {
    const auto help = run_tool(VELQUIST_APP, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--departure"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--destination"), std::string::npos) << help.out;

    // The error must name the option that is absent, not the one that was given.
    const auto alone = run_tool(VELQUIST_APP, {"--destination", "KSEA"});
    EXPECT_NE(alone.status, 0);
    EXPECT_NE(alone.err.find("--departure"), std::string::npos) << alone.err;

    const auto unknown = run_tool(VELQUIST_APP, {"--arrival", "KSEA"});
    EXPECT_NE(unknown.status, 0);
}

TEST(VelquistCommandLine, EveryProgramNamesItselfAndTheOneVersion) {
    struct Case {
        const char* program;
        const char* name;
    };
    const Case cases[] = {{VELQUIST_APP, "Velquist"},
                          {VELQUIST_DB, "velquist-db"},
                          {VELQUIST_CHART, "velquist-chart"},
                          {VELQUIST_SIM, "fsuipc-sim"},
                          {VELQUIST_BGLGEN, "bglgen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const auto version = run_tool(c.program, {"--version"});
        EXPECT_EQ(version.status, 0) << version.err;
        // The whole output is compared, so the first row must print exactly "Velquist 3.0" and a
        // newline; one extra line fails.
        EXPECT_EQ(version.out, std::string(c.name) + " 3.0\n");
        const auto help = run_tool(c.program, {"--help"});
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    }
}

} // namespace
} // namespace velquist
