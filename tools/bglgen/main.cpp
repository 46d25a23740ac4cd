// SPDX-License-Identifier: GPL-3.0-or-later
// bglgen: writes BGL scenery files and magdec.bgl from JSON descriptions.
#include "base/version.h"
#include "bglgen/magdec_description.h"
#include "bglgen/scenery_description.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Build = std::function<std::vector<std::uint8_t>(const nlohmann::json&)>;

// Gives 0 on success and 1 on failure, which becomes the process's exit code. The bytes are built
// in full before the output is opened, so a description that fails to parse or build leaves an
// existing output file as it was.
int write_bgl(const std::string& input, const std::string& output, const Build& build) {
    try {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "bglgen: cannot open %s\n", input.c_str());
            return 1;
        }
        const nlohmann::json description = nlohmann::json::parse(in);
        const std::vector<std::uint8_t> bytes = build(description);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what the stream still buffers, so the test comes after it: a write that
        // fails only at the flush would otherwise pass as a success.
        out.close();
        if (!out) {
            std::fprintf(stderr, "bglgen: cannot write %s\n", output.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        // A JSON syntax error, a description off the schema, or a file too large to build.
        std::fprintf(stderr, "bglgen: %s: %s\n", input.c_str(), e.what());
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes BGL scenery files and magdec.bgl from JSON descriptions.", "bglgen"};
    app.set_version_flag("--version", velquist::base::version_line("bglgen"));
    app.require_subcommand(1);
    int exit_code = 0;
    std::string input;
    std::string output;

    CLI::App* scenery =
        app.add_subcommand("scenery", "Write one BGL scenery file holding the described airports");
    CLI::App* magdec = app.add_subcommand(
        "magdec", "Write magdec.bgl from a whole-degree magnetic variation grid");
    // Both commands can share the two strings because exactly one subcommand is required, so only
    // one of them fills these in.
    for (CLI::App* command : {scenery, magdec}) {
        command->add_option("DESCRIPTION", input, "The JSON description")->required();
        command->add_option("OUTPUT", output, "The BGL file to write")->required();
    }
    // The callbacks run inside CLI11_PARSE, once the chosen command's options are filled in. They
    // capture by reference, so the strings and exit_code must outlive the parse.
    scenery->callback(
        [&] { exit_code = write_bgl(input, output, velquist::bglgen::build_scenery); });
    magdec->callback(
        [&] { exit_code = write_bgl(input, output, velquist::bglgen::build_magdec_file); });

    CLI11_PARSE(app, argc, argv);
    return exit_code;
}
