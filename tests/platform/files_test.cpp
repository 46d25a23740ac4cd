// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Writes a few bytes with write_whole_file() over different things standing under the target name,
// then over names that cannot take a file. After each success the content must be exact and the
// folder must hold a single entry, which entries() counts without descending into sub-folders. A
// second folder holds the link's target, to show that it is left alone.
std::size_t entries(const TempFolder& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
}

// Whatever stands under the name, the new file takes its place; nothing else is written and no
// temporary file is left.
TEST(WriteWholeFile, ReplacesWhatStandsUnderTheNameWithoutFollowingIt) {
    const std::vector<std::uint8_t> picture = {'B', 'M', 1, 2, 3};
    TempFolder dir;
    TempFolder elsewhere;
    const fs::path victim = elsewhere.write("victim.txt", "keep me");
    struct Case {
        const char* name;
        bool plant_link;
        const char* earlier;
    };
    const Case cases[] = {{"no file", false, nullptr},
                          {"an earlier, longer file", false, "an earlier picture, longer"},
                          {"a planted link to another file", true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir.path() / "Seattle  (KSEA).jpg";
        // Removes a link itself, not what it points to, so each case starts from a free name.
        fs::remove(target);
        // The earlier text is longer than the five new bytes, so writing over it in place would
        // leave a tail.
        if (c.earlier) {
            dir.write("Seattle  (KSEA).jpg", c.earlier);
        }
#ifndef _WIN32
        if (c.plant_link) {
            fs::create_symlink(victim, target);
        }
#endif
        ASSERT_TRUE(write_whole_file(target.string(), picture));
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(dir.read("Seattle  (KSEA).jpg"), picture);
        EXPECT_EQ(elsewhere.read("victim.txt"),
                  std::vector<std::uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
        EXPECT_EQ(entries(dir), 1u);
    }
}

TEST(WriteWholeFile, AFolderThatCannotTakeTheFileLeavesNothing) {
    TempFolder dir;
    // The folder is not empty, so it cannot simply be replaced by a file.
    dir.make_folder("in the way.jpg/inside");
    EXPECT_FALSE(write_whole_file((dir.path() / "in the way.jpg").string(), {{1, 2}}));
    EXPECT_TRUE(fs::is_directory(dir.path() / "in the way.jpg"));
    EXPECT_FALSE(write_whole_file((dir.path() / "missing" / "x.jpg").string(), {{1, 2}}));
    // Only the blocking folder is counted: "missing" was not created either.
    EXPECT_EQ(entries(dir), 1u);
}

} // namespace
} // namespace velquist::platform
