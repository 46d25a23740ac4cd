// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the platform's files: attributes that hide a file, the drive list, and
// Windows-1252 path texts reaching the system through the wide API.
#include "platform/drives.h"
#include "platform/file_listing.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <windows.h>

namespace velquist::platform {
namespace {

using testing::TempFolder;

// Drains a FileListing, which signals its end with an empty name. The set makes comparisons
// independent of the order in which the system lists files.
std::set<std::string> listed_names(const std::string& folder) {
    std::set<std::string> names;
    FileListing listing(folder);
    for (std::string name = listing.next_name(); !name.empty(); name = listing.next_name()) {
        names.insert(name);
    }
    return names;
}

TEST(Win32Files, HiddenAndSystemFilesAreNeitherListedNorNormal) {
    TempFolder dir;
    struct Case {
        const char* name;
        DWORD attributes;
        bool normal;
    };
    // Only the hidden and system attributes exclude a file; read-only and archive files remain
    // normal.
    const Case cases[] = {
        {"plain.bgl", FILE_ATTRIBUTE_NORMAL, true},
        {"UPPER.BGL", FILE_ATTRIBUTE_NORMAL, true},
        {"readonly.bgl", FILE_ATTRIBUTE_READONLY, true},
        {"archive.bgl", FILE_ATTRIBUTE_ARCHIVE, true},
        {"hidden.bgl", FILE_ATTRIBUTE_HIDDEN, false},
        {"system.bgl", FILE_ATTRIBUTE_SYSTEM, false},
        {"both.bgl", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir.write(c.name, "x");
        // The call replaces the whole attribute set, so a file has exactly the attributes in its
        // row.
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), c.attributes)) << c.name;
    }
    // A folder with the right extension and a file with the wrong one: neither may appear in the
    // listing or raise the count above the four normal files.
    dir.make_folder("folder.bgl");
    dir.write("notes.txt", "x");

    EXPECT_EQ(listed_names(dir.str()),
              (std::set<std::string>{"plain.bgl", "UPPER.BGL", "readonly.bgl", "archive.bgl"}));
    EXPECT_EQ(count_bgl_files(dir.str()), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normal_file_exists(join_path(dir.str(), c.name)), c.normal);
    }
    EXPECT_FALSE(normal_file_exists(join_path(dir.str(), "folder.bgl")));

    // Windows refuses to delete a file marked read-only through its ordinary call, so the
    // attributes are reset while the folder still exists.
    for (const Case& c : cases) {
        SetFileAttributesW((dir.path() / c.name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(Win32Files, DriveListNamesEveryDriveInLetterOrder) {
    const std::vector<std::string> drives = drive_list();
    ASSERT_FALSE(drives.empty());
    // A lower-case letter and a colon, optionally followed by a space and a text in brackets: "c:"
    // and "c: [data]" match, "c: []" does not, since the brackets must hold something.
    const std::regex entry_form("[a-z]:( \\[.+\\])?");
    std::string letters;
    for (const std::string& entry : drives) {
        SCOPED_TRACE(entry);
        EXPECT_TRUE(std::regex_match(entry, entry_form));
        letters += entry.front();
    }
    // The letters the system reports as a bit mask, a second way of asking.
    std::string expected;
    const DWORD mask = GetLogicalDrives();
    for (int bit = 0; bit < 26; ++bit) {
        // Bit 0 is drive A, so a mask of binary 1100 gives "cd". Going up through the bits yields
        // the letters in order, and the comparison below therefore also catches a wrong order or a
        // repeated drive.
        if ((mask & (DWORD{1} << bit)) != 0) {
            expected += static_cast<char>('a' + bit);
        }
    }
    EXPECT_EQ(letters, expected);
    // Takes for granted that the machine running the test has a drive C.
    EXPECT_NE(letters.find('c'), std::string::npos);
}

// "Café €" and "dü.bgl" in Windows-1252: é is 0xE9, € is 0x80 (a character that Latin-1 and
// UTF-8 put elsewhere), ü is 0xFC.
TEST(Win32Files, Windows1252PathsReachTheSystemThroughTheWideApi) {
    TempFolder dir;
    const std::string folder = join_path(dir.str(), "Caf\xE9 \x80");
    const std::string file = join_path(folder, "d\xFC.bgl");
    // The same folder name in UTF-16, used to create and check things without the conversion under
    // test.
    const std::filesystem::path wide_folder = dir.path() / L"Caf\u00E9 \u20AC";
    std::filesystem::create_directory(wide_folder);

    const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    ASSERT_TRUE(write_at(file, 0, bytes, true));
    // Equality, not a bit test: the new file must carry the archive attribute and no other.
    EXPECT_EQ(GetFileAttributesW((wide_folder / L"d\u00FC.bgl").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(read_whole_file(file, 16), bytes);
    EXPECT_TRUE(normal_file_exists(file));
    EXPECT_TRUE(directory_exists(folder));
    EXPECT_EQ(listed_names(folder), std::set<std::string>{"d\xFC.bgl"});

    // A name that Windows-1252 cannot hold is listed with "?", which names no file.
    ASSERT_TRUE(write_at(join_path(folder, "other.bgl"), 0, bytes, true));
    std::filesystem::rename(wide_folder / L"other.bgl", wide_folder / L"\u03A9.bgl");
    EXPECT_EQ(listed_names(folder), (std::set<std::string>{"d\xFC.bgl", "?.bgl"}));
    // Windows treats "?" as a wildcard in searches, so a lookup by search could wrongly open the
    // omega file or "d\xFC.bgl" here.
    EXPECT_FALSE(read_whole_file(join_path(folder, "?.bgl"), 16).has_value());

    {
        const testing::CurrentDirectory inside(wide_folder);
        EXPECT_TRUE(current_directory().ends_with("\\Caf\xE9 \x80")) << current_directory();
        // The name has no folder part, so it must resolve against the current folder.
        EXPECT_EQ(read_whole_file("d\xFC.bgl", 16), bytes);
    }
    delete_file_quietly(file);
    EXPECT_FALSE(std::filesystem::exists(wide_folder / L"d\u00FC.bgl"));
}

} // namespace
} // namespace velquist::platform
