// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"
#include "platform/paths.h"
#include "scan/scenery_library.h"
#include "support/temp_folder.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velquist::scan {

// Tests how scenery library text becomes a table of areas, each with a title and a folder. The
// fixture tests mostly write SCENERY.CFG into a small simulator folder and call
// read_scenery_library, which brings line ends to CR LF, cuts the text into areas and turns each
// Local value into an existing folder or an empty string. Other tests call the text steps and the
// folder step on their own. This comparison and PrintTo stand outside the unnamed namespace so
// that GoogleTest can find them by argument-dependent lookup.
bool operator==(const SceneryArea& a, const SceneryArea& b) {
    return a.Title == b.Title && a.Local == b.Local;
}

void PrintTo(const SceneryArea& area, std::ostream* out) {
    *out << "{" << area.Title << ", " << area.Local << "}";
}

namespace {

using testing::CurrentDirectory;
using testing::TempFolder;

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not matched again. An empty search text would match at every step and the loop would not
    // end, so from must hold something.
    for (auto pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// A simulator folder whose real names carry capitals, and a program folder beside it.
class SceneryLibraryFolders : public ::testing::Test {
protected:
    // No SCENERY.CFG is written here: tests that need one write their own, and the missing-library
    // test relies on its absence. The capital SCENERY under World forces a lookup without regard
    // to case where the file system tells capitals apart.
    void SetUp() override {
        dir.make_folder("Prog");
        dir.make_folder("FS2002/Scenery/World/SCENERY");
        dir.make_folder("FS2002/Addon Scenery/Scenery");
        dir.make_folder("FS2002/Scenery");
    }
    std::string fs_path() const { return dir.str() + "\\FS2002"; }
    std::string program_folder() const { return dir.str() + "\\Prog"; }
    void write_library(const std::string& text) const { dir.write("FS2002/SCENERY.CFG", text); }

    TempFolder dir;
};

// [General] has a Title but is no area, so the table gets four rows. Active=FALSE does not remove
// an area, and the blanks around the second title are trimmed.
const std::string library_crlf = "[General]\r\n"
                                 "Title=FS2002 World Scenery\r\n"
                                 "\r\n"
                                 "[Area.001]\r\n"
                                 "Title=Default Terrain\r\n"
                                 "Local=Scenery\\World\r\n"
                                 "Active=FALSE\r\n"
                                 "\r\n"
                                 "[Area.002]\r\n"
                                 "Title=  Addon Scenery  \r\n"
                                 "Local=Addon Scenery\r\n"
                                 "Layer=2\r\n"
                                 "[Area.003]\r\n"
                                 "Title=Gone\r\n"
                                 "Local=Scenery\\Missing\r\n"
                                 "[Area.004]\r\n"
                                 "Title=No folder\r\n";

TEST_F(SceneryLibraryFolders, EveryKindOfLineEndGivesTheSameResolvedTable) {
    // Areas without a folder keep their row with an empty Local. The suffix is added as "scenery"
    // although the folder on disk is SCENERY, so the result does not take over the real capitals.
    const std::vector<SceneryArea> expected = {
        {"Default Terrain", fs_path() + "\\Scenery\\World\\scenery"},
        {"Addon Scenery", fs_path() + "\\Addon Scenery\\scenery"},
        {"Gone", ""},
        {"No folder", ""},
    };
    // The last variant puts three empty lines, ended by CR LF, LF and CR, before the first header
    // and cuts off the closing CR LF.
    const std::vector<std::pair<const char*, std::string>> variants = {
        {"CR LF", library_crlf},
        {"LF", replace_all(library_crlf, "\r\n", "\n")},
        {"CR", replace_all(library_crlf, "\r\n", "\r")},
        {"leading empty lines and no final line end",
         "\r\n\n\r" + library_crlf.substr(0, library_crlf.size() - 2)},
    };
    for (const auto& [name, text] : variants) {
        SCOPED_TRACE(name);
        write_library(text);
        const SceneryLibrary library = read_scenery_library(program_folder(), fs_path());
        EXPECT_TRUE(library.read_ok);
        EXPECT_EQ(library.areas, expected);
        EXPECT_FALSE(dir.exists("Prog/sceneryCFG.tmp"));
    }
}

TEST_F(SceneryLibraryFolders, AnEarlierTemporaryFileIsReplacedNotOverlaid) {
    // A longer leftover would leave its tail behind a shorter new text if it were only overwritten.
    dir.write("Prog/sceneryCFG.tmp", std::string(4000, 'x') + "\r\n[Area.999]\r\nTitle=Stale\r\n");
    write_library("[Area.001]\r\nTitle=Fresh\r\n");
    const SceneryLibrary library = read_scenery_library(program_folder(), fs_path());
    EXPECT_EQ(library.areas, (std::vector<SceneryArea>{{"Fresh", ""}}));
    EXPECT_FALSE(dir.exists("Prog/sceneryCFG.tmp"));
}

TEST_F(SceneryLibraryFolders, AProgramFolderThatCannotHoldTheTemporaryFileGivesTheSameTable) {
    write_library(replace_all(library_crlf, "\r\n", "\n"));
    const SceneryLibrary normal = read_scenery_library(program_folder(), fs_path());
    const SceneryLibrary without_tmp =
        read_scenery_library(dir.str() + "\\No Such Folder", fs_path());
    EXPECT_TRUE(without_tmp.read_ok);
    EXPECT_EQ(without_tmp.areas, normal.areas);
    // Two empty tables would also compare equal, so the size is checked as well.
    EXPECT_EQ(without_tmp.areas.size(), 4u);
}

TEST_F(SceneryLibraryFolders, AMissingLibraryIsAFailureWithAnEmptyTable) {
    const SceneryLibrary library = read_scenery_library(program_folder(), fs_path());
    EXPECT_FALSE(library.read_ok);
    EXPECT_TRUE(library.areas.empty());
}

TEST(SceneryLibraryText, LineEndsAreNormalisedToCrLf) {
    EXPECT_EQ(normalise_line_ends("a\r\nb\rc\nd"), "a\r\nb\r\nc\r\nd");
    // The three leading empty lines shrink to one, the empty line between a and b stays, and the
    // last line end is dropped.
    EXPECT_EQ(normalise_line_ends("\r\n\r\n\na\r\n\r\nb\r\n"), "\r\na\r\n\r\nb");
    EXPECT_EQ(normalise_line_ends(""), "");
}

TEST(SceneryLibraryText, HeaderRules) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<SceneryArea> areas;
    };
    // Only blanks may follow a header's closing bracket. Since "[Area.002] old" is therefore plain
    // text, area 001 goes on: its first Title, A, wins over B, and it takes L as its Local. An
    // area without a Title still gets a row.
    const Case cases[] = {
        {"leading blanks", "   [Area.001]\r\nTitle=A\r\n", {{"A", ""}}},
        {"trailing blanks", "[Area.001]   \r\nTitle=A\r\n", {{"A", ""}}},
        {"capitals", "[AREA.001]\r\nTitle=A\r\n", {{"A", ""}}},
        {"text after the bracket is no header, so the section goes on",
         "[Area.001]\r\nTitle=A\r\n[Area.002] old\r\nTitle=B\r\nLocal=L\r\n",
         {{"A", "L"}}},
        {"a second closing bracket is no header", "[Area.001]]\r\nTitle=A\r\n", {}},
        {"a tab before the bracket is no header", "\t[Area.001]\r\nTitle=A\r\n", {}},
        {"a non-area header ends the area's section",
         "[Area.001]\r\nTitle=A\r\n[General]\r\nLocal=L\r\n[Area.002]\r\nLocal=M\r\n",
         {{"A", ""}, {"", "M"}}},
        {"no headers", "Title=A\r\nLocal=L\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_scenery_library(c.text), c.areas);
    }
}

TEST(SceneryLibraryText, KeyValues) {
    struct Case {
        const char* name;
        const char* section;
        const char* value;
    };
    // The key is searched together with its equals sign, in capitals or not, anywhere in the
    // section: "Local =" is not found, while "local=" inside the Remote value is and gives X. A
    // value ends with its line, so an empty one does not run on into Title.
    const Case cases[] = {
        {"plain", "[Area.001]\r\nLocal=Scenery\\World\r\n", "Scenery\\World"},
        {"lower-case key", "[Area.001]\r\nlocal=Scenery\\World\r\n", "Scenery\\World"},
        {"blank before the equals sign", "[Area.001]\r\nLocal =Scenery\\World\r\n", ""},
        {"blanks around the value", "[Area.001]\r\nLocal=   Scenery\\World   \r\n",
         "Scenery\\World"},
        {"tabs stay", "[Area.001]\r\nLocal=\tScenery\t\r\n", "\tScenery\t"},
        {"case of the value kept", "[Area.001]\r\nLOCAL=SceNery\r\n", "SceNery"},
        {"first occurrence wins, also inside another value",
         "[Area.001]\r\nRemote=\\\\server\\local=X\r\nLocal=Y\r\n", "X"},
        {"missing key", "[Area.001]\r\nTitle=T\r\n", ""},
        {"last line without a line end", "[Area.001]\r\nLocal=End", "End"},
        {"empty value", "[Area.001]\r\nLocal=\r\nTitle=T\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(area_key_value(c.section, "Local"), c.value);
    }
}

TEST(SceneryLibraryText, TheTableStopsAtItsSixteenBitCount) {
    std::string text;
    // The bound is inclusive, so the text has one header more than the table may hold and the
    // extra area is dropped. The x shows that a header needs no number.
    for (std::size_t i = 0; i <= max_scenery_areas; ++i) {
        text += "[Area.x]\r\n";
    }
    EXPECT_EQ(parse_scenery_library(text).size(), max_scenery_areas);
}

// A path's resolution asks the file system only as far as its folders exist, so very long lines
// cost time in proportion to their length (the figures are in the scan benchmark); the long
// areas are dropped and the table around them is as it would be without them.
TEST_F(SceneryLibraryFolders, VeryLongLocalLinesResolveLikeAnyOther) {
    std::string deep;
    // At 14 characters a round this takes 7143 rounds and gives 100002 characters. Only the first
    // three folders, Scenery\World\SCENERY, exist, so a check from the top can stop at the fourth.
    while (deep.size() < 100000) {
        deep += "Scenery\\World\\";
    }
    const std::string text = "[Area.001]\r\nTitle=Deep\r\nLocal=" + deep +
                             "\r\n[Area.002]\r\nTitle=Flat\r\nLocal=" + std::string(100000, 'x') +
                             "\r\n[Area.003]\r\nTitle=World\r\nLocal=Scenery\\World\r\n";
    write_library(text);
    const SceneryLibrary library = read_scenery_library(program_folder(), fs_path());
    ASSERT_TRUE(library.read_ok);
    EXPECT_EQ(library.areas,
              (std::vector<SceneryArea>{
                  {"Deep", ""}, {"Flat", ""}, {"World", fs_path() + "\\Scenery\\World\\scenery"}}));
}

// A library of "." and ".." components resolves by their text, and an interrupt asked for between
// areas leaves the rest unresolved.
TEST_F(SceneryLibraryFolders, DotComponentsResolveLexicallyAndAStopCutsTheRestShort) {
    std::string dots;
    for (int i = 0; i < 50000; ++i) {
        dots += ".\\";
    }
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Scenery\Nowhere does not exist, yet the ".." cancels it as text and leaves
        // Scenery\World. A POSIX file system walking the path folder by folder would fail at
        // Nowhere.
        text += "[Area.00" + std::to_string(i) + "]\r\nTitle=A" + std::to_string(i) +
                "\r\nLocal=" + dots + "Scenery\\Nowhere\\..\\World\r\n";
    }
    write_library(text);
    int asked = 0;
    // The callback answers false twice and true on its third call, so A0 and A1 are resolved while
    // A2 and A3 end with an empty Local instead of their raw text. read_ok stays true, so it does
    // not reveal the interrupt.
    const SceneryLibrary library =
        read_scenery_library(program_folder(), fs_path(), [&asked] { return ++asked > 2; });
    ASSERT_TRUE(library.read_ok);
    const std::string world = fs_path() + "\\" + dots + "Scenery\\Nowhere\\..\\World\\scenery";
    EXPECT_EQ(library.areas,
              (std::vector<SceneryArea>{{"A0", world}, {"A1", world}, {"A2", ""}, {"A3", ""}}));
    EXPECT_TRUE(platform::directory_exists(world));
}

// A file far longer than any library is refused as unreadable, without reading it whole.
TEST_F(SceneryLibraryFolders, ALibraryLongerThanTheLimitIsRefused) {
    write_library(library_crlf);
    const auto path = dir.path() / "FS2002/SCENERY.CFG";
    // Growing the file adds zero bytes after the library text. A file of exactly max_library_bytes
    // is still read; one byte more and even its valid start gives no areas.
    std::filesystem::resize_file(path, max_library_bytes);
    EXPECT_TRUE(read_scenery_library(program_folder(), fs_path()).read_ok);
    std::filesystem::resize_file(path, max_library_bytes + 1);
    const SceneryLibrary refused = read_scenery_library(program_folder(), fs_path());
    EXPECT_FALSE(refused.read_ok);
    EXPECT_TRUE(refused.areas.empty());
    EXPECT_FALSE(dir.exists("Prog/sceneryCFG.tmp"));
}

TEST_F(SceneryLibraryFolders, FolderResolution) {
    dir.make_folder("Cwd/Local Addon/Scenery");
    // A folder named "x:" stands in for a drive; Windows has no such folder name.
#ifndef _WIN32
    dir.make_folder("FS2002/x:/Addon/Scenery");
#endif
    const std::string fs = fs_path();
    struct Case {
        const char* name;
        std::string local;
        std::string resolved;
    };
    // A folder found under the current directory stays relative. Other relative values get fs in
    // front as it is, while an absolute value has its own slashes turned, hence the replace_all on
    // fs. A suffix already there keeps its capitals and is not added twice.
    const Case cases[] = {
        {"relative under the simulator folder", "Scenery\\World", fs + "\\Scenery\\World\\scenery"},
        {"suffix already there in other capitals", "Scenery\\World\\SCENERY",
         fs + "\\Scenery\\World\\SCENERY"},
        {"exactly scenery", "Scenery", fs + "\\Scenery"},
        {"slashes become backslashes", "Scenery/World", fs + "\\Scenery\\World\\scenery"},
        {"spaces trimmed", "  Addon Scenery  ", fs + "\\Addon Scenery\\scenery"},
        {"found under the current directory first", "Local Addon", "Local Addon\\scenery"},
        {"absolute path", fs_path() + "\\Scenery\\World",
         replace_all(fs, "/", "\\") + "\\Scenery\\World\\scenery"},
#ifndef _WIN32
        {"drive label replaced by its letter", "[FS Disk]\\Addon", fs + "\\x:\\Addon\\scenery"},
#endif
        {"missing everywhere", "Scenery\\Nothing", ""},
        {"no Local key", "", ""},
    };
    std::vector<SceneryArea> areas;
    for (const Case& c : cases) {
        areas.push_back({c.name, c.local});
    }
    {
        // Cwd holds the Local Addon folder that one case expects to find first. The inner block
        // limits the changed directory to the resolve call.
        CurrentDirectory cwd(dir.path() / "Cwd");
        // The second entry ties a label to a drive: "[FS Disk]" matches it despite the capitals,
        // so "[FS Disk]\Addon" becomes "x:\Addon", which is then found under the simulator folder.
        resolve_area_folders(areas, fs_path(), {"c:", "x: [fs disk]"});
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(areas[i].Local, cases[i].resolved);
        EXPECT_EQ(areas[i].Title, cases[i].name);
    }
}

} // namespace
} // namespace velquist::scan
