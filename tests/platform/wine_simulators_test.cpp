// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wine_simulators.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

namespace fs = std::filesystem;

// Builds imitation Wine prefixes in a temporary home folder and checks which simulator folders
// wine_simulator_folders reports, and in what order. The found() helper passes an optional extra
// prefix along with that home, and at() turns a relative path into the full string expected back.
// The tests cover search depth, duplicate prefixes, symbolic links and the limit on how much is
// searched.
class WineSimulatorsTest : public ::testing::Test {
protected:
    std::string at(std::string_view relative) const { return (home.path() / relative).string(); }
    std::vector<std::string> found(std::optional<std::string> wineprefix = std::nullopt) const {
        return wine_simulator_folders(wineprefix, home.str());
    }
    testing::TempFolder home;
};

TEST_F(WineSimulatorsTest, TheSimulatorsOfEveryPrefixUpToThreeLevelsUnderDriveC) {
    // The folder is three levels under drive_c, the deepest that still counts, and the upper-case
    // file name must match as well.
    home.write(".wine/drive_c/Program Files/Microsoft Games/Fs2002/FS2002.EXE", "");
    home.write(".local/share/wineprefixes/flight/drive_c/FS2002/fs2002.exe", "");
    home.write("elsewhere/drive_c/Games/fs2002.exe", "");
    // Four levels down, a folder with the executable's name, and a look-alike name.
    home.write(".wine/drive_c/a/b/c/d/fs2002.exe", "");
    home.make_folder(".wine/drive_c/Games/fs2002.exe");
    home.write(".wine/drive_c/Games/fs2002.exe.bak", "");
    // The prefix passed in comes first, then .wine, then those under wineprefixes.
    EXPECT_EQ(found(at("elsewhere")), (std::vector<std::string>{
                                          at("elsewhere/drive_c/Games"),
                                          at(".wine/drive_c/Program Files/Microsoft Games/Fs2002"),
                                          at(".local/share/wineprefixes/flight/drive_c/FS2002"),
                                      }));
}

TEST_F(WineSimulatorsTest, APrefixNamedTwiceIsSearchedOnceAndLinksAreNotFollowed) {
    home.write(".wine/drive_c/FS2002/fs2002.exe", "");
    // The parent folder must exist before a link can be created in it.
    home.make_folder(".wine/drive_c/users/me");
    fs::create_directory_symlink(home.path() / ".wine" / "drive_c" / "FS2002",
                                 home.path() / ".wine" / "drive_c" / "users" / "me" / "Desktop");
    // This link leads back to the home folder, so following it would reach the same drive_c again
    // and again.
    fs::create_directory_symlink(home.path(), home.path() / ".wine" / "drive_c" / "loop");
    // The trailing slash spells the default prefix differently, yet its folder must be listed
    // once.
    EXPECT_EQ(found(at(".wine/")), (std::vector<std::string>{at(".wine/drive_c/FS2002")}));
}

TEST_F(WineSimulatorsTest, NothingWithoutPrefixesAndTheSearchStopsAtItsBudget) {
    EXPECT_TRUE(found().empty());
    EXPECT_TRUE(found(at("missing")).empty());
    home.write(".wine/drive_c/FS2002/fs2002.exe", "");
    EXPECT_TRUE(wine_simulator_folders(std::nullopt, home.str(), 1).empty())
        << "only drive_c itself was looked at";
    // A budget of 2 covers drive_c and the FS2002 folder within it.
    EXPECT_EQ(wine_simulator_folders(std::nullopt, home.str(), 2).size(), 1u);
}

} // namespace
} // namespace velquist::platform
