// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/run_tool.h"

#include "support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace velquist::testing {

namespace {

// Single quotes keep every character but the quote itself, which is closed, escaped and reopened.
std::string quoted(const std::string& text) {
    // For example, it's becomes 'it'\''s', which the shell joins back into one word.
    std::string result = "'";
    for (const char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

// Binary mode keeps the bytes as written; a file that cannot be opened yields an empty string.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Goes through the shell with both outputs sent to files in a temporary folder, which must last
// until they are read below.
ToolRun run_tool(const std::string& program, const std::vector<std::string>& args) {
    TempFolder outputs;
    std::string command = quoted(program);
    for (const std::string& arg : args) {
        command += ' ' + quoted(arg);
    }
    // Empty standard input, so a program that reads it meets the end at once instead of waiting.
    command += " </dev/null >" + quoted((outputs.path() / "out").string()) + " 2>" +
               quoted((outputs.path() / "err").string());
    ToolRun run;
    const int raw = std::system(command.c_str());
    // -1 stands for a shell that could not be started or did not exit normally; a program the
    // shell cannot find gives its status 127.
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(outputs.path() / "out");
    run.err = slurp(outputs.path() / "err");
    return run;
}

} // namespace velquist::testing
