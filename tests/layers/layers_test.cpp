// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the folders of src/ in their layers: a file includes only its own folder and the folders
// below it, and no core file sees Qt.
#include "support/temp_folder.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velquist {
namespace {

namespace fs = std::filesystem;

// Bottom to top.
constexpr std::array<std::string_view, 12> layers = {"base",    "geo",       "platform", "settings",
                                                     "scan",    "airportdb", "simlink",  "chart",
                                                     "session", "keyboard",  "picker",   "app"};

// Folders whose every file may use Qt; the others keep Qt to the sources of their _gui library.
constexpr std::array<std::string_view, 2> window_layers = {"picker", "app"};

// The position in the array is the rank that includes are compared by: base is 0, scan 4, chart 7
// and app 11. A name that is not listed gives -1, which callers must test before comparing.
std::ptrdiff_t layer_of(std::string_view folder) {
    const auto it = std::ranges::find(layers, folder);
    return it == layers.end() ? -1 : it - layers.begin();
}

// A file that cannot be opened reads as empty text. gui_stems relies on this, as a folder without
// a CMakeLists.txt then simply has no _gui sources.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file stems of a folder's _gui library, from its CMakeLists.txt.
std::set<std::string> gui_stems(const fs::path& folder) {
    std::set<std::string> stems;
    const std::string cmake = read_text(folder / "CMakeLists.txt");
    // The group takes everything between STATIC and the closing parenthesis, across line breaks,
    // and only for targets whose name ends in _gui.
    const std::regex library(R"(add_library\(\s*\w+_gui\s+STATIC([^)]*)\))");
    for (std::sregex_iterator it(cmake.begin(), cmake.end(), library), end; it != end; ++it) {
        std::istringstream sources((*it)[1].str());
        for (std::string source; sources >> source;) {
            // Keeping only the stem lets chart_window.cpp in the list cover chart_window.h too,
            // since headers are not named there.
            stems.insert(fs::path(source).stem().string());
        }
    }
    return stems;
}

// Every include of src/ that breaks the layers, as "file: what is wrong".
std::vector<std::string> layer_violations(const fs::path& src) {
    std::vector<std::string> found;
    // Captures the first folder of a quoted include. An include without a slash names no folder
    // and does not match, so it is not judged.
    const std::regex quoted(R"(^\s*#\s*include\s*"([^"/]+)/[^"]+")");
    const std::regex qt(R"(^\s*#\s*include\s*<Q[A-Za-z]*>)");
    for (const auto& dir : fs::directory_iterator(src)) {
        if (!dir.is_directory()) {
            continue;
        }
        const std::string folder = dir.path().filename().string();
        const std::ptrdiff_t own = layer_of(folder);
        if (own < 0) {
            // Reported once for the folder; its files are then skipped, as there is no rank to
            // compare their includes with.
            found.push_back(folder + ": a folder without a layer");
            continue;
        }
        const bool window_folder = std::ranges::find(window_layers, folder) != window_layers.end();
        const std::set<std::string> gui = gui_stems(dir.path());
        for (const auto& file : fs::recursive_directory_iterator(dir.path())) {
            const std::string extension = file.path().extension().string();
            if (extension != ".h" && extension != ".cpp") {
                continue;
            }
            const std::string name = folder + "/" + file.path().filename().string();
            // Qt is allowed either by the folder as a whole or by the file's stem appearing in the
            // _gui library.
            const bool may_use_qt = window_folder || gui.contains(file.path().stem().string());
            std::istringstream lines(read_text(file.path()));
            for (std::string line; std::getline(lines, line);) {
                std::smatch match;
                if (std::regex_search(line, match, quoted)) {
                    const std::string target = match[1].str();
                    const std::ptrdiff_t other = layer_of(target);
                    if (other < 0) {
                        found.push_back(name + ": includes " + target + "/, which is not in src/");
                    } else if (other > own) {
                        found.push_back(name + ": includes " + target + "/, a layer above " +
                                        folder + "/");
                    }
                } else if (!may_use_qt && std::regex_search(line, qt)) {
                    found.push_back(name + ": a core file includes Qt");
                }
            }
        }
    }
    return found;
}

// Puts each violation on its own line, so that a failing run lists them all at once.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(Layers, EveryIncludeOfTheSourcesPointsDownOrSideways) {
    // The macro must expand to a string literal, because "/src" is attached by joining adjacent
    // literals.
    const std::vector<std::string> violations = layer_violations(VELQUIST_SOURCE_DIR "/src");
    EXPECT_TRUE(violations.empty()) << joined(violations);
}

// The check itself, on a small tree with each kind of fault planted.
TEST(Layers, PlantedFaultsAreFound) {
    testing::TempFolder tree;
    // This file is the clean counterpart: one include of its own folder and one of a lower one, so
    // it must not show up in the result.
    tree.write("scan/reader.cpp", "#include \"scan/reader.h\"\n#include \"base/rounding.h\"\n");
    tree.write("scan/upward.cpp", "#include \"chart/chart_view.h\"\n");
    tree.write("scan/qt.h", "#include <QString>\n");
    tree.write("scan/tools.cpp", "#include \"bgl_writer/bgl_builder.h\"\n");
    tree.write("chart/CMakeLists.txt", "add_library(velquist_chart_core STATIC view.cpp)\n"
                                       "add_library(velquist_chart_gui STATIC chart_window.cpp)\n");
    // Allowed, because the _gui library above lists chart_window.cpp and the stems agree. The
    // view.cpp below belongs to the _core library, so the same kind of include is reported there.
    tree.write("chart/chart_window.h", "#include <QMainWindow>\n#include \"scan/reader.h\"\n");
    tree.write("chart/view.cpp", "#include <QPainter>\n");
    // Qt is fine anywhere in picker, so only the include of app, rank 11 against 10, counts.
    tree.write("picker/window.cpp", "#include <QWidget>\n#include \"app/startup.h\"\n");
    tree.write("extras/thing.h", "");
    std::vector<std::string> violations = layer_violations(tree.path());
    // Directory iteration has no fixed order, so the result is sorted before it is compared with
    // the list below, which is in sorted order.
    std::ranges::sort(violations);
    EXPECT_EQ(violations, (std::vector<std::string>{
                              "chart/view.cpp: a core file includes Qt",
                              "extras: a folder without a layer",
                              "picker/window.cpp: includes app/, a layer above picker/",
                              "scan/qt.h: a core file includes Qt",
                              "scan/tools.cpp: includes bgl_writer/, which is not in src/",
                              "scan/upward.cpp: includes chart/, a layer above scan/",
                          }));
}

} // namespace
} // namespace velquist
