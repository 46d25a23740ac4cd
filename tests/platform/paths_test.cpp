// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

using testing::TempFolder;

// Checks how path texts are turned into names on disk, and the file helpers that take such texts.
// The tests that touch the disk build a TempFolder of their own, so they share no state and can
// run in any order. Most of them then pass a text whose case, separators or encoding differ from
// the real name, and look at the result through TempFolder or std::filesystem, so that a wrong
// conversion cannot hide itself by being applied on both sides.
TEST(Paths, BackslashPathsResolveWhateverTheLetterCase) {
    TempFolder dir;
    dir.write("Fs2002/Scenery/World/Scenery/AP0001.BGL", "x");
    dir.write("Fs2002/FS2002.EXE", "x");
    const std::string base = dir.str();

    EXPECT_TRUE(normal_file_exists(join_path(base, "fs2002\\fs2002.exe")));
    EXPECT_TRUE(normal_file_exists(base + "\\fs2002\\scenery\\world\\scenery\\ap0001.bgl"));
    // The same folder, whether the system matched the case (POSIX) or ignores it (Windows).
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::equivalent(resolve_path(base + "\\fs2002\\scenery/world"),
                                            dir.path() / "Fs2002/Scenery/World", ec));
    EXPECT_FALSE(normal_file_exists(join_path(base, "fs2002\\nothing.exe")));
}

// "." and ".." are taken by their text, as Windows takes them, so a component that does not
// exist can be stepped back over, and a run of hundreds of thousands of "." costs no more than
// their length.
TEST(Paths, DotComponentsAreTakenLexically) {
    TempFolder dir;
    dir.make_folder("Fs2002/Scenery/World");
    const std::string base = dir.str();
    std::string many_dots;
    // Two characters a turn make a run of 200000, and the case below uses the run twice, so its
    // path is over 400000 characters long.
    for (int i = 0; i < 100000; ++i) {
        many_dots += ".\\";
    }
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"single dots", base + "\\.\\fs2002\\.\\scenery\\.\\world\\."},
        {"a missing folder stepped back over", base + "\\fs2002\\missing\\..\\scenery\\world"},
        {"two levels back", base + "\\fs2002\\scenery\\world\\world\\x\\..\\..\\..\\world"},
#ifndef _WIN32
        // Windows takes them itself, within its limit of 32767 characters a path.
        {"many dots", base + "\\" + many_dots + "fs2002\\scenery\\" + many_dots + "world"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // equivalent() compares the folders themselves and not their spelling. With an error code
        // it returns false for a path that cannot be found, where the other overload would throw.
        EXPECT_TRUE(std::filesystem::equivalent(resolve_path(c.path),
                                                dir.path() / "Fs2002/Scenery/World", ec));
#ifndef _WIN32
        // Stricter than the check above: the result must be spelled as on disk, with no dot
        // component left in it.
        EXPECT_EQ(resolve_path(c.path), dir.path() / "Fs2002/Scenery/World");
#endif
        EXPECT_TRUE(directory_exists(c.path));
    }
#ifndef _WIN32
    // Stepping back from the root stays at the root, and a relative path that cancels itself out
    // becomes "." and not an empty path.
    EXPECT_EQ(resolve_path("/../.."), std::filesystem::path("/"));
    EXPECT_EQ(resolve_path("a\\.."), std::filesystem::path("."));
#endif
}

TEST(Paths, ANameThatMatchesNothingIsKeptForCreation) {
    TempFolder dir;
    EXPECT_EQ(resolve_path(join_path(dir.str(), "New.Cfg")), dir.path() / "New.Cfg");
}

TEST(Paths, NormalFilesExcludeFoldersAndHiddenFiles) {
    TempFolder dir;
    // A folder with a program's name, so that a check of the name alone would take it for a file.
    dir.make_folder("fs2002.exe");
    dir.write(".hidden", "x");
    EXPECT_FALSE(normal_file_exists(join_path(dir.str(), "fs2002.exe")));
    EXPECT_FALSE(normal_file_exists(join_path(dir.str(), ".hidden")));
    EXPECT_TRUE(directory_exists(join_path(dir.str(), "FS2002.EXE")));
}

TEST(Paths, DeletionIgnoresFailures) {
    TempFolder dir;
    dir.write("a.dat", "x");
    dir.make_folder("folder");
    delete_file_quietly(join_path(dir.str(), "A.DAT"));
    delete_file_quietly(join_path(dir.str(), "missing.dat"));
    // The folder is empty, so a call like std::filesystem::remove, which takes empty folders as
    // well as files, would delete it. It has to survive.
    delete_file_quietly(join_path(dir.str(), "folder"));
    EXPECT_FALSE(dir.exists("a.dat"));
    EXPECT_TRUE(dir.exists("folder"));
}

TEST(Paths, ProgramFolderDropsOneTrailingSeparator) {
    struct Case {
        const char* current;
        const char* folder;
    };
    // One separator of either kind goes and no more: "D:\x\\" ends in two and keeps one, while
    // "/home/pilot" ends in none and stays as it is.
    for (const Case c : {Case{"C:\\", "C:"},
                         {"C:\\Velquist\\", "C:\\Velquist"},
                         {"/home/pilot/velquist/", "/home/pilot/velquist"},
                         {"/home/pilot", "/home/pilot"},
                         {"D:\\x\\\\", "D:\\x\\"}}) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(program_folder_from(c.current), c.folder);
    }
}

TEST(Paths, WriteAtNeverTruncates) {
    TempFolder dir;
    const std::string file = join_path(dir.str(), "f.bin");
    using Bytes = std::vector<std::uint8_t>;
    // The last argument says whether a missing file may be created. Without it the write fails and
    // leaves no empty file behind.
    EXPECT_FALSE(write_at(file, 0, Bytes{1, 2}, false));
    EXPECT_FALSE(dir.exists("f.bin"));
    EXPECT_TRUE(write_at(file, 0, Bytes{1, 2, 3, 4}, true));
    // One byte at offset 1 turns 1, 2, 3, 4 into 1, 9, 3, 4. Opening with truncation would have
    // lost the bytes around it.
    EXPECT_TRUE(write_at(file, 1, Bytes{9}, false));
    EXPECT_EQ(dir.read("f.bin"), (std::vector<std::uint8_t>{1, 9, 3, 4}));
}

// More pieces than one system call takes, empty ones among them, land back to back.
TEST(Paths, PiecesAreWrittenBackToBack) {
    TempFolder dir;
    auto file = RegularFile::open(join_path(dir.str(), "f.bin"), OpenMode::WriteCreating);
    ASSERT_TRUE(file.has_value());
    std::vector<std::vector<std::uint8_t>> buffers;
    std::vector<std::uint8_t> expected{7};
    for (int i = 0; i < 3000; ++i) {
        // The sizes go 0, 1, 2, 3, 4 and start again, so 600 of the 3000 pieces are empty and the
        // rest add up to 6000 bytes. Neighbouring pieces have different fill values, which makes a
        // lost or swapped piece visible.
        buffers.emplace_back(static_cast<std::size_t>(i % 5), static_cast<std::uint8_t>(i));
        expected.insert(expected.end(), buffers.back().begin(), buffers.back().end());
    }
    // The spans only point at the bytes, so buffers has to stay alive and unchanged until the
    // write is done.
    const std::vector<std::span<const std::uint8_t>> pieces(buffers.begin(), buffers.end());
    // This byte takes offset 0, so the pieces start at 1 and a write that ignored its offset would
    // overwrite it.
    ASSERT_TRUE(file->write_at(0, std::vector<std::uint8_t>{7}));
    EXPECT_TRUE(file->write_at(1, pieces));
    ASSERT_TRUE(file->close());
    EXPECT_EQ(dir.read("f.bin"), expected);
}

TEST(Paths, ReadingTheStartOfAFileStopsAtItsLimit) {
    TempFolder dir;
    std::vector<std::uint8_t> content(200000);
    for (std::size_t i = 0; i < content.size(); ++i) {
        // Steps of 7 run through all 256 byte values before they repeat, so a chunk read from a
        // slightly wrong offset does not compare equal.
        content[i] = static_cast<std::uint8_t>(i * 7);
    }
    dir.write("big.bin", content);
    const std::string file = join_path(dir.str(), "big.bin");
    struct Case {
        std::size_t limit;
        std::size_t expected;
    };
    // The limits are nothing, a few bytes, 65536, a value that is no round number of blocks
    // (131149 is 2 * 65536 + 77), and one past the end, which gives the 200000 bytes there are.
    for (const Case c : {Case{0, 0}, {5, 5}, {65536, 65536}, {131149, 131149}, {500000, 200000}}) {
        SCOPED_TRACE(c.limit);
        const auto start = read_file_start(file, c.limit);
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(*start, std::vector<std::uint8_t>(
                              content.begin(), content.begin() + static_cast<long>(c.expected)));
    }
    // Here the limit is a condition and not a cut: a file of exactly that size is read, and one
    // that is a single byte longer gives no value.
    EXPECT_EQ(read_whole_file(file, content.size()), content);
    EXPECT_FALSE(read_whole_file(file, content.size() - 1).has_value());
    EXPECT_FALSE(read_file_start(join_path(dir.str(), "missing.bin"), 10).has_value());
}

TEST(Paths, ShownPathsUseTheSystemsSeparator) {
#ifdef _WIN32
    EXPECT_EQ(shown_path("C:/Fs2002\\scenery/magdec.bgl"), "C:\\Fs2002\\scenery\\magdec.bgl");
#else
    EXPECT_EQ(shown_path("/home/u/prog-ro1\\world_airports.dat"),
              "/home/u/prog-ro1/world_airports.dat");
#endif
}

#ifndef _WIN32
// "Café €" and "dü.bgl" in Windows-1252 (é 0xE9, € 0x80, ü 0xFC) are UTF-8 names on disk.
TEST(Paths, Windows1252TextsNameTheFileSystemsUtf8Names) {
    TempFolder dir;
    // Written out as UTF-8 bytes, so the expected name does not come from the conversion under
    // test.
    const std::filesystem::path utf8_folder = dir.path() / "Caf\xC3\xA9 \xE2\x82\xAC";
    std::filesystem::create_directory(utf8_folder);
    const std::string folder = join_path(dir.str(), "Caf\xE9 \x80");
    const std::string file = join_path(folder, "d\xFC.bgl");

    const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    ASSERT_TRUE(write_at(file, 0, bytes, true));
    EXPECT_TRUE(std::filesystem::is_regular_file(utf8_folder / "d\xC3\xBC.bgl"));
    EXPECT_EQ(read_whole_file(file, 16), bytes);
    EXPECT_TRUE(directory_exists(folder));
    // Letter case is still matched, around the accented letters.
    EXPECT_TRUE(normal_file_exists(join_path(dir.str(), "CAF\xE9 \x80\\D\xFC.BGL")));
    {
        const testing::CurrentDirectory inside(utf8_folder);
        EXPECT_TRUE(current_directory_named_exactly());
        EXPECT_TRUE(current_directory().ends_with("/Caf\xE9 \x80")) << current_directory();
        // A relative name is converted in the same way as one with its folder in front.
        EXPECT_EQ(read_whole_file("d\xFC.bgl", 16), bytes);
    }
    // A folder named with a character Windows-1252 has not: its text would name no folder.
    const std::filesystem::path omega = dir.path() / "\xCE\xA9";
    std::filesystem::create_directory(omega);
    {
        const testing::CurrentDirectory inside(omega);
        EXPECT_FALSE(current_directory_named_exactly());
        // The omega has no Windows-1252 code and shows as "?", so the text alone does not reveal
        // the loss; current_directory_named_exactly() is what tells the caller.
        EXPECT_TRUE(current_directory().ends_with("/?")) << current_directory();
    }
    delete_file_quietly(file);
    EXPECT_FALSE(std::filesystem::exists(utf8_folder / "d\xC3\xBC.bgl"));
}
#endif

} // namespace
} // namespace velquist::platform
