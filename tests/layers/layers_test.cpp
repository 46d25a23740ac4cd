// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the folders in their layers. A file of src/ includes only its own folder and the folders
// below it (the order of src/CMakeLists.txt), nothing of tools/ or tests/, and no core file sees
// Qt. A tool includes its own folder and the libraries the tools share (tools/CMakeLists.txt), no
// other tool's and nothing of tests/. Both name the folder of every header of theirs. tests/
// mirrors src/ and tools/, and a test's include that names a folder of src/ finds its file there.
#include "support/temp_folder.h"

#include <algorithm>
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

// Folders whose every file may use Qt; the others keep Qt to the sources of their _gui library.
const std::set<std::string> window_layers = {"picker", "app"};

// Folders of tests/ beside the mirrors of src/'s folders.
const std::set<std::string> whole_program_tests = {"support", "tools", "e2e", "layers", "package"};

// Returns the whole file as it stands, without line-end conversion. A file that can't be opened
// gives an empty string, so a folder without a CMakeLists.txt simply yields no words and no stems.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words of `set(<variable> ...)` in a CMakeLists.txt.
std::vector<std::string> cmake_list(const fs::path& cmake, const std::string& variable) {
    const std::string text = read_text(cmake);
    // The variable's name goes into the pattern unescaped, so it must hold no regex characters.
    // The list ends at the first closing bracket, and only the first matching set() is read.
    const std::regex set(R"(set\(\s*)" + variable + R"(\s+([^)]*)\))");
    std::smatch match;
    std::vector<std::string> words;
    if (std::regex_search(text, match, set)) {
        std::istringstream list(match[1].str());
        for (std::string word; list >> word;) {
            words.push_back(word);
        }
    }
    // Keeps the order of the file, which is what gives the layers their rank; a variable that is
    // not set gives an empty list.
    return words;
}

// Names the direct subfolders, not their paths and not deeper ones. A path that is no folder gives
// an empty set, so a tree without tools/ or tests/ can still be checked.
std::set<std::string> folders_of(const fs::path& path) {
    std::set<std::string> folders;
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::directory_iterator(path)) {
            if (entry.is_directory()) {
                folders.insert(entry.path().filename().string());
            }
        }
    }
    return folders;
}

// The file stems of a folder's _gui library, from its CMakeLists.txt.
std::set<std::string> gui_stems(const fs::path& folder) {
    std::set<std::string> stems;
    const std::string cmake = read_text(folder / "CMakeLists.txt");
    // Matches static libraries whose name ends in _gui, so sources listed under a _core library
    // stay out. The braces of ${velquist_system} do not end the match; only a closing bracket
    // does.
    const std::regex library(R"(add_library\(\s*\w+_gui\s+STATIC([^)]*)\))");
    for (std::sregex_iterator it(cmake.begin(), cmake.end(), library), end; it != end; ++it) {
        std::istringstream sources((*it)[1].str());
        for (std::string source; sources >> source;) {
            std::string stem = fs::path(source).stem().string();
            // A Windows/POSIX pair is listed once, as name_${velquist_system}.cpp.
            const std::string system = "${velquist_system}";
            if (const std::size_t at = stem.find(system); at != std::string::npos) {
                // window_font_${velquist_system} gives window_font_posix here and
                // window_font_win32 below, so both files of the pair may use Qt whichever system
                // runs the test.
                stems.insert(std::string(stem).replace(at, system.size(), "posix"));
                stem.replace(at, system.size(), "win32");
            }
            // Stems drop the extension, so listing chart_window.cpp covers chart_window.h as well,
            // though headers are not listed.
            stems.insert(stem);
        }
    }
    return stems;
}

// Compares the extension exactly, case included; files with other extensions are passed over by
// all the checks.
bool is_source(const fs::path& file) {
    static const std::set<std::string> extensions = {".h",   ".hh", ".hpp", ".hxx",
                                                     ".cpp", ".cc", ".cxx"};
    return extensions.contains(file.extension().string());
}

bool is_qt(const std::string& header) {
    // The whole name must match: QString and QtGui fit the first form, QtCore/QString the second,
    // while a project header such as scan/qt.h fits neither.
    static const std::regex qt(R"(^(Q\w*|Qt\w*/.*)$)");
    return std::regex_match(header, qt);
}

// One #include of a file: what it names, and whether in angle brackets.
struct Include {
    std::string header;
    bool angled = false;

    // Gives the first part of the path, "scan" for scan/reader.h. A bare reader.h gives an empty
    // string, which matches no folder and so leads to the "without its folder" report.
    std::string folder() const {
        const auto slash = header.find('/');
        return slash == std::string::npos ? "" : header.substr(0, slash);
    }
};

std::vector<Include> includes_of(const fs::path& file) {
    // Works line by line on the text, not through the preprocessor, so includes in every #if
    // branch count, whatever the platform. A line that starts with // does not match.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> found;
    std::istringstream lines(read_text(file));
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, include)) {
            // Normal form, so that "tool/../other/x.h" counts as the folder it reaches.
            found.push_back({fs::path(match[2].str()).lexically_normal().generic_string(),
                             match[1].str() == "<"});
        }
    }
    return found;
}

// What the tree says of its folders.
class Tree {
public:
    // The other members are filled from m_root, so it must stay the first one declared: members
    // are initialised in the order of their declaration, not of this list.
    explicit Tree(fs::path root)
        : m_root(std::move(root))
        , m_layers(cmake_list(m_root / "src/CMakeLists.txt", "velquist_layers"))
        , m_tool_libraries([this] {
            const auto words =
                cmake_list(m_root / "tools/CMakeLists.txt", "velquist_tool_libraries");
            return std::set<std::string>(words.begin(), words.end());
        }())
        , m_tools(folders_of(m_root / "tools"))
        , m_tests(folders_of(m_root / "tests")) {}

    // Runs the three sets of checks and returns what they gathered, in the order found. m_found is
    // not cleared, so use a new Tree for each run.
    std::vector<std::string> violations() {
        for (const std::string& folder : folders_of(m_root / "src")) {
            check_src_folder(folder);
        }
        for (const std::string& tool : m_tools) {
            check_tool_folder(tool);
        }
        for (const std::string& folder : m_tests) {
            check_test_folder(folder);
        }
        return m_found;
    }

private:
    // The position in velquist_layers, with the lowest layer at 0. With base, scan, chart, picker
    // and app, scan is 1 and app is 4. -1 means the name is no layer, as for an empty folder name.
    std::ptrdiff_t layer_of(const std::string& folder) const {
        const auto it = std::ranges::find(m_layers, folder);
        return it == m_layers.end() ? -1 : it - m_layers.begin();
    }

    // Gives the path from the root with forward slashes, so reports read the same on every system.
    std::string name_of(const fs::path& file) const {
        return fs::relative(file, m_root).generic_string();
    }

    void report(const fs::path& file, const std::string& what) {
        m_found.push_back(name_of(file) + ": " + what);
    }

    // A project header named by folder, wherever it is included from: a folder of src/ must hold
    // it, since tests/ is an include root too and could otherwise answer for src/.
    bool names_a_missing_src_file(const fs::path& file, const Include& inc) {
        if (layer_of(inc.folder()) >= 0 && !fs::exists(m_root / "src" / inc.header)) {
            report(file,
                   "includes " + inc.header + ", which src/" + inc.folder() + "/ does not hold");
            // True means the fault is already reported, and the callers stop there so that one
            // include does not give two reports. A header whose folder is no layer gives false and
            // is left to them.
            return true;
        }
        return false;
    }

    void check_src_folder(const std::string& folder) {
        const std::ptrdiff_t own = layer_of(folder);
        // Without a rank no include of the folder could be judged, so the folder itself is the one
        // fault reported and its files are not read.
        if (own < 0) {
            m_found.push_back("src/" + folder + ": a folder without a layer");
            return;
        }
        const fs::path dir = m_root / "src" / folder;
        const bool window_folder = window_layers.contains(folder);
        const std::set<std::string> gui = gui_stems(dir);
        // Goes into subfolders too; their files take the rank of the top folder.
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!is_source(entry.path())) {
                continue;
            }
            // A folder in window_layers needs no CMakeLists.txt entry for this. Elsewhere the
            // file's stem must be among the _gui sources.
            const bool may_use_qt = window_folder || gui.contains(entry.path().stem().string());
            for (const Include& inc : includes_of(entry.path())) {
                check_src_include(entry.path(), folder, own, may_use_qt, inc);
            }
        }
    }

    void check_src_include(const fs::path& file, const std::string& folder, std::ptrdiff_t own,
                           bool may_use_qt, const Include& inc) {
        const std::string target = inc.folder();
        // Qt is settled first, because a Qt header has no folder of ours: a quoted "QString" would
        // otherwise be reported as lacking its folder.
        if (is_qt(inc.header)) {
            if (!may_use_qt) {
                report(file, "a core file includes Qt");
            }
            return;
        }
        if (names_a_missing_src_file(file, inc)) {
            return;
        }
        // The layers are tried before the folders of tests/, since tests/ mirrors their names:
        // scan/ must count as src/scan/ and not as tests/scan/.
        if (const std::ptrdiff_t other = layer_of(target); other >= 0) {
            // The same rank is the folder itself and a lower one is below it; both pass. In scan
            // (1), an include of chart/ (2) is reported.
            if (other > own) {
                report(file, "includes " + target + "/, a layer above " + folder + "/");
            }
        } else if (m_tools.contains(target)) {
            report(file, "includes " + target + "/ of tools/, which src/ may not");
        } else if (m_tests.contains(target)) {
            report(file, "includes " + target + "/ of tests/, which src/ may not");
        } else if (!inc.angled) {
            report(file, target.empty() ? "includes " + inc.header + " without its folder"
                                        : "includes " + target + "/, which is not in src/");
        }
    }

    void check_tool_folder(const std::string& tool) {
        for (const auto& entry : fs::recursive_directory_iterator(m_root / "tools" / tool)) {
            if (!is_source(entry.path())) {
                continue;
            }
            for (const Include& inc : includes_of(entry.path())) {
                check_tool_include(entry.path(), tool, inc);
            }
        }
    }

    void check_tool_include(const fs::path& file, const std::string& tool, const Include& inc) {
        const std::string target = inc.folder();
        // A tool may use Qt and any layer of src/, so nothing is left to check for these. The
        // middle call also reports a missing header, and has to come before layer_of, which would
        // accept the include by its folder alone.
        if (is_qt(inc.header) || names_a_missing_src_file(file, inc) || layer_of(target) >= 0) {
            return;
        }
        if (m_tools.contains(target)) {
            // Passes the tool's own folder and the shared libraries, such as bgl_writer/ in the
            // planted tree.
            if (target != tool && !m_tool_libraries.contains(target)) {
                report(file, "includes " + target + "/, another tool's folder");
            }
        } else if (m_tests.contains(target)) {
            report(file, "includes " + target + "/ of tests/, which tools/ may not");
        } else if (!inc.angled) {
            report(file, target.empty() ? "includes " + inc.header + " without its folder"
                                        : "includes " + target +
                                              "/, which is in neither src/ "
                                              "nor tools/");
        }
    }

    void check_test_folder(const std::string& folder) {
        // Folders that test the whole program have no counterpart in src/ and are named in
        // whole_program_tests; any other must carry a layer's name.
        if (layer_of(folder) < 0 && !whole_program_tests.contains(folder)) {
            m_found.push_back("tests/" + folder + ": mirrors no folder of src/");
        }
        if (folder == "tools") {
            // tests/tools/ mirrors tools/ one level further down, so its subfolders are compared
            // with the tools by name.
            for (const std::string& tool : folders_of(m_root / "tests/tools")) {
                if (!m_tools.contains(tool)) {
                    m_found.push_back("tests/tools/" + tool + ": mirrors no folder of tools/");
                }
            }
        }
        for (const auto& entry : fs::recursive_directory_iterator(m_root / "tests" / folder)) {
            if (!is_source(entry.path())) {
                continue;
            }
            for (const Include& inc : includes_of(entry.path())) {
                // The result is not needed, as the call reports the fault itself. Tests are
                // otherwise free in what they include: other layers, tools, support/ and files
                // beside them.
                names_a_missing_src_file(entry.path(), inc);
            }
        }
    }

    fs::path m_root;
    // Lowest layer first; layer_of turns the position into the rank.
    std::vector<std::string> m_layers;
    std::set<std::string> m_tool_libraries;
    std::set<std::string> m_tools;
    std::set<std::string> m_tests;
    // Filled by the checks as they go, either through report() for a file or directly for a whole
    // folder.
    std::vector<std::string> m_found;
};

// Puts each fault on its own line, so that a failing test lists them all at once.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(Layers, EveryIncludeOfTheTreeKeepsItsLayer) {
    // Reads the real source tree, whose root the build passes in as VELQUIST_SOURCE_DIR, so a
    // failure here points at a file of the program and not at this test.
    const std::vector<std::string> violations = Tree(VELQUIST_SOURCE_DIR).violations();
    EXPECT_TRUE(violations.empty()) << joined(violations);
}

// The check itself, on a small tree with each kind of fault planted.
TEST(Layers, PlantedFaultsAreFound) {
    testing::TempFolder tree;
    // The order gives base rank 0, scan 1, chart 2, picker 3 and app 4.
    tree.write("src/CMakeLists.txt", "set(velquist_layers base scan chart picker app)\n"
                                     "velquist_add_subdirectories(${velquist_layers})\n");
    tree.write("tools/CMakeLists.txt", "set(velquist_tool_libraries bgl_writer)\n");
    // Both includes are in angle brackets and name no known folder, so this file must give no
    // report, although the second has a folder.
    tree.write("src/base/rounding.h", "#include <cstdint>\n#include <sys/stat.h>\n");
    tree.write("src/scan/reader.h", "");
    tree.write("src/scan/reader.cpp", "#include \"scan/reader.h\"\n#include \"base/rounding.h\"\n");
    tree.write("src/scan/upward.cpp", "#include \"chart/chart_view.h\"\n");
    tree.write("src/scan/angled.hpp", "#include <chart/chart_view.h>\n");
    tree.write("src/scan/qt.h", "#include <QString>\n");
    tree.write("src/scan/qt_module.cc", "#include <QtCore/QString>\n");
    tree.write("src/scan/tools.cpp", "#include \"bgl_writer/bgl_builder.h\"\n");
    // Uses angle brackets on purpose: the folder is known to be one of tests/, so the brackets
    // must not let it through.
    tree.write("src/scan/tests.cpp", "#include <support/temp_folder.h>\n");
    tree.write("src/scan/bare.cpp", "#include \"reader.h\"\n");
    tree.write("src/scan/elsewhere.cpp", "#include \"nowhere/thing.h\"\n");
    tree.write("src/scan/missing.cpp", "#include \"base/gone.h\"\n");
    // view and its system pair belong to the core library, chart_window and the window_font pair
    // to the _gui one. So QPainter is a fault in the first two files, while QFont and QMainWindow
    // are allowed in the others.
    tree.write("src/chart/CMakeLists.txt",
               "add_library(velquist_chart_core STATIC view.cpp view_${velquist_system}.cpp)\n"
               "add_library(velquist_chart_gui STATIC chart_window.cpp\n"
               "  window_font_${velquist_system}.cpp)\n");
    tree.write("src/chart/view_posix.cpp", "#include <QPainter>\n");
    tree.write("src/chart/window_font_posix.cpp", "#include <QFont>\n");
    tree.write("src/chart/window_font_win32.cpp", "#include <QFont>\n");
    tree.write("src/chart/chart_view.h", "");
    tree.write("src/chart/chart_window.h", "#include <QMainWindow>\n#include \"scan/reader.h\"\n");
    tree.write("src/chart/view.cpp", "#include <QPainter>\n");
    // The folder has no CMakeLists.txt, yet QWidget passes because picker is a window layer. The
    // include of app/, one rank higher, is still a fault.
    tree.write("src/picker/window.cpp", "#include <QWidget>\n#include \"app/startup.h\"\n");
    tree.write("src/app/startup.h", "");
    tree.write("src/extras/thing.h", "");
    tree.write("tools/bgl_writer/bgl_builder.h", "#include \"base/rounding.h\"\n");
    // Must pass as a whole: the tool's own folder, a shared tool library, Qt, and a library header
    // in angle brackets.
    tree.write("tools/velquist-db/main.cpp", "#include \"velquist-db/list.h\"\n"
                                             "#include \"bgl_writer/bgl_builder.h\"\n"
                                             "#include <QtGui/QImage>\n#include <CLI/CLI.hpp>\n");
    tree.write("tools/velquist-db/list.h", "#include \"chart/chart_view.h\"\n");
    // Each of the four includes breaks a different rule: another tool's folder, no folder, a
    // folder of tests/, and a folder found nowhere.
    tree.write("tools/velquist-chart/main.cpp", "#include \"velquist-db/list.h\"\n"
                                                "#include \"chart_command.h\"\n"
                                                "#include \"support/temp_folder.h\"\n"
                                                "#include \"helpers/thing.h\"\n");
    // Starts with the tool's own folder but reaches another's. It is caught because includes_of
    // reduces the path to velquist-db/list.h first.
    tree.write("tools/velquist-chart/climb.cpp",
               "#include \"velquist-chart/../velquist-db/list.h\"\n");
    tree.write("tests/support/temp_folder.h", "");
    // Must give no report: a test may include a tool's header and a local file without a folder.
    tree.write("tests/scan/reader_test.cpp",
               "#include \"scan/reader.h\"\n#include \"support/temp_folder.h\"\n"
               "#include \"bgl_writer/bgl_builder.h\"\n#include \"local.h\"\n");
    // The header exists in tests/scan/ but not in src/scan/, where its name says it belongs, so
    // the file beside the test must not satisfy the check.
    tree.write("tests/scan/shadowed_test.cpp", "#include \"scan/fixture.h\"\n");
    tree.write("tests/scan/fixture.h", "");
    tree.write("tests/tools/velquist-db/list_test.cpp", "#include \"velquist-db/list.h\"\n");
    tree.write("tests/tools/gone-tool/old_test.cpp", "");
    tree.write("tests/odds/thing_test.cpp", "");
    std::vector<std::string> violations = Tree(tree.path()).violations();
    // Directory iteration has no fixed order, so the reports are sorted to compare with the list
    // below, which has to be kept sorted as well.
    std::ranges::sort(violations);
    const std::vector<std::string> expected = {
        "src/chart/view.cpp: a core file includes Qt",
        "src/chart/view_posix.cpp: a core file includes Qt",
        "src/extras: a folder without a layer",
        "src/picker/window.cpp: includes app/, a layer above picker/",
        "src/scan/angled.hpp: includes chart/, a layer above scan/",
        "src/scan/bare.cpp: includes reader.h without its folder",
        "src/scan/elsewhere.cpp: includes nowhere/, which is not in src/",
        "src/scan/missing.cpp: includes base/gone.h, which src/base/ does not hold",
        "src/scan/qt.h: a core file includes Qt",
        "src/scan/qt_module.cc: a core file includes Qt",
        "src/scan/tests.cpp: includes support/ of tests/, which src/ may not",
        "src/scan/tools.cpp: includes bgl_writer/ of tools/, which src/ may not",
        "src/scan/upward.cpp: includes chart/, a layer above scan/",
        "tests/odds: mirrors no folder of src/",
        "tests/scan/shadowed_test.cpp: includes scan/fixture.h, which src/scan/ does not hold",
        "tests/tools/gone-tool: mirrors no folder of tools/",
        "tools/velquist-chart/climb.cpp: includes velquist-db/, another tool's folder",
        "tools/velquist-chart/main.cpp: includes chart_command.h without its folder",
        "tools/velquist-chart/main.cpp: includes helpers/, which is in neither src/ nor tools/",
        "tools/velquist-chart/main.cpp: includes support/ of tests/, which tools/ may not",
        "tools/velquist-chart/main.cpp: includes velquist-db/, another tool's folder",
    };
    // Compares the whole list, so a false report on one of the files that keep the rules fails the
    // test just as a missed fault does.
    EXPECT_EQ(violations, expected);
}

} // namespace
} // namespace velquist
