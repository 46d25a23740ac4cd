// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX listing of a folder's "*.bgl" files, read from the system's entries: which kinds of
// entry it gives, and the names and paths it gives them under.
#include "platform/file_listing.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>

namespace velquist::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Builds folders with real entries on disk, reads them back through FileListing and compares the
// result with what each case expects. make() creates the entry for a Kind, and the same table that
// drives it says which names must be listed. A listing is drained with next_entry() until it gives
// nothing, and then its failure flag, its folder identity and count_bgl_files() must agree with
// that folder. Further tests cover a name outside ASCII and folders that cannot be listed.
enum class Kind { File, Folder, LinkToFile, LinkToFolder, DanglingLink, Fifo };

void make(const TempFolder& dir, const std::string& name, Kind kind) {
    const fs::path path = dir.path() / name;
    switch (kind) {
    case Kind::File:
        dir.write(name, "x");
        break;
    case Kind::Folder:
        dir.make_folder(name);
        break;
    case Kind::LinkToFile:
        // The targets have no ".bgl" ending, so they are not listed themselves and only the link
        // is put to the test.
        dir.write("target.dat", "x");
        fs::create_symlink("target.dat", path);
        break;
    case Kind::LinkToFolder:
        dir.make_folder("target");
        fs::create_directory_symlink("target", path);
        break;
    case Kind::DanglingLink:
        fs::create_symlink("missing.dat", path);
        break;
    case Kind::Fifo:
        // Opening a FIFO to read can block until a writer comes, so it has to be left out by its
        // type.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    }
}

TEST(FileListing, OrdinaryBglFilesAndLinksToThemAreListed) {
    TempFolder dir;
    struct Case {
        const char* name;
        Kind kind;
        bool listed;
    };
    const Case cases[] = {
        {"plain.bgl", Kind::File, true},
        {"UPPER.BGL", Kind::File, true},
        {"mixed.bGl", Kind::File, true},
        {"link.bgl", Kind::LinkToFile, true},
        {".hidden.bgl", Kind::File, false},
        {".bgl", Kind::File, false},
        {"bgl", Kind::File, false},
        {"notes.txt", Kind::File, false},
        {"folder.bgl", Kind::Folder, false},
        {"folder-link.bgl", Kind::LinkToFolder, false},
        {"dangling.bgl", Kind::DanglingLink, false},
        {"fifo.bgl", Kind::Fifo, false},
    };
    // Four names end up here: three plain files with the ending in different cases, and the link
    // to a file.
    std::set<std::string> expected;
    for (const Case& c : cases) {
        make(dir, c.name, c.kind);
        if (c.listed) {
            expected.insert(c.name);
        }
    }
    FileListing listing(dir.str());
    std::set<std::string> names;
    while (const auto file = listing.next_entry()) {
        // A name given twice fails here, which the set comparison below would hide.
        EXPECT_TRUE(names.insert(file->name()).second) << file->name();
        // Opened under the name it was listed by.
        EXPECT_TRUE(RegularFile::open_native(file->path(), OpenMode::Read).has_value())
            << file->name();
        EXPECT_EQ(file->text(), join_path(dir.str(), file->name()));
    }
    EXPECT_EQ(names, expected);
    // Reaching the end is not a failure; both look the same from next_entry() alone.
    EXPECT_FALSE(listing.failed());
    ASSERT_TRUE(listing.folder_identity().has_value());
    EXPECT_EQ(listing.folder_identity(), entry_identity(dir.str()));
    EXPECT_EQ(listing.next_name(), "");
    EXPECT_EQ(count_bgl_files(dir.str()), static_cast<int>(expected.size()));
}

// The system's UTF-8 names become the program's Windows-1252 texts; the path keeps the system's.
TEST(FileListing, NamesAreTheProgramsTextsAndPathsTheSystems) {
    TempFolder dir;
    // An e with an acute accent is the bytes C3 A9 in UTF-8 and the single byte E9 in
    // Windows-1252.
    dir.write("\xC3\xA9t\xC3\xA9.bgl", "x");
    FileListing listing(dir.str());
    const auto file = listing.next_entry();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->name(), "\xE9t\xE9.bgl");
    EXPECT_EQ(file->path(), dir.path() / "\xC3\xA9t\xC3\xA9.bgl");
    EXPECT_FALSE(listing.next_entry().has_value());
}

TEST(FileListing, AFolderThatCannotBeListedSaysSo) {
    TempFolder dir;
    dir.write("file.bgl", "x");
    // One name leads to nothing, the other to a file instead of a folder.
    for (const std::string& folder : {dir.str() + "/missing", dir.str() + "/file.bgl"}) {
        SCOPED_TRACE(folder);
        FileListing listing(folder);
        EXPECT_TRUE(listing.failed());
        EXPECT_FALSE(listing.next_entry().has_value());
        // Still what the name leads to, if anything.
        EXPECT_EQ(listing.folder_identity(), entry_identity(folder));
        EXPECT_EQ(count_bgl_files(folder), 0);
    }
    // A listing made without a folder is simply empty: it has nothing to give, but has not failed.
    FileListing none;
    EXPECT_FALSE(none.failed());
    EXPECT_FALSE(none.next_entry().has_value());
}

} // namespace
} // namespace velquist::platform
