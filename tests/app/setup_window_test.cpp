// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setup_window.h"
#include "platform/paths.h"
#include "settings/settings_record.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace velquist::app {
namespace {

using testing::MessageRecorder;
using testing::TempFolder;

// Activates (double-clicks) the folder list's item of that name, whatever its indentation.
void open_item(QListWidget* folders, const std::string& name) {
    // Items are indented by their depth, so only the end of the text can be compared.
    const auto items = folders->findItems(QString::fromStdString(name), Qt::MatchEndsWith);
    // A fatal failure leaves only this helper, not the test that called it.
    ASSERT_FALSE(items.isEmpty()) << name;
    // Several items may end in the same name; the last one in the list is activated.
    emit folders->itemActivated(items.back());
}

// Gives each test a real window over its own temporary program folder, which is also the current
// directory. The two callbacks only count, so a test can tell a finished setup from one that ends
// the program, and the recorder collects the messages the window reports.
class SetupWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.make_folder("program");
        cwd = std::make_unique<testing::CurrentDirectory>(program.path() / "program");
        state.program_folder = (program.path() / "program").string();
        // Allocated with new because the window is set to delete itself when closed.
        window = new SetupWindow(
            state, [this] { ++finished; }, [this] { ++ended; });
        window->show();
    }
    void TearDown() override {
        // The pointer is null if the test closed the window and it has already been deleted.
        if (window) {
            // Turned off first, so that the delete below is the only one.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window.data();
        }
    }

    // Children are found by object name, so renaming one in the window makes this return null.
    QLineEdit* path_box() { return window->findChild<QLineEdit*>("path_box"); }
    QListWidget* folders() { return window->findChild<QListWidget*>("folder_list"); }
    // As the user types or pastes a path and presses Enter.
    void type_path(const QString& path) {
        // Key clicks are added to the text already there, and the box starts out with the program
        // folder in it.
        path_box()->clear();
        QTest::keyClicks(path_box(), path);
        QTest::keyClick(path_box(), Qt::Key_Return);
    }
    void press_next() {
        QTest::mouseClick(window->findChild<QPushButton*>("next_step"), Qt::LeftButton);
    }

    TempFolder program;
    // Declared after the temporary folder and so destroyed before it.
    std::unique_ptr<testing::CurrentDirectory> cwd;
    session::AppState state;
    // Becomes null by itself when the window is deleted, which TearDown relies on.
    QPointer<SetupWindow> window;
    MessageRecorder recorder;
    int finished = 0;
    int ended = 0;
};

TEST_F(SetupWindowTest, OpensOnTheProgramFolder) {
    EXPECT_EQ(window->windowTitle(), "Settings");
    EXPECT_EQ(path_box()->text(),
              QDir::toNativeSeparators(QString::fromStdString(state.program_folder)));
    EXPECT_FALSE(path_box()->isReadOnly()) << "a path can be typed or pasted";
    EXPECT_TRUE(window->findChild<QRadioButton*>("version_option")->isChecked())
        << "the settings say FS2002 unless the user says otherwise";
}

TEST_F(SetupWindowTest, AFolderWithoutTheExecutableIsRefused) {
    // The box still shows the program folder, which holds no FS2002.EXE.
    press_next();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text,
              "The directory or path that you selected is not your currently FS2002 main folder, "
              "because this program didn't found the FS2002.EXE file. Please try again.");
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_FALSE(program.exists("program/vlq_config.cfg"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(finished, 0);
}

TEST_F(SetupWindowTest, BrowsingToTheSimulatorCreatesTheSettings) {
    // The content does not matter: it is the file's presence that makes the folder acceptable.
    program.write("Sim/Fs2002/FS2002.EXE", "x");
    auto* folders = window->findChild<QListWidget*>("folder_list");
    // Each activation below lists the next level, so the folders have to be opened from the
    // outside in.
    window->browse_to(QString::fromStdString(program.str()));
    open_item(folders, "Sim");
    open_item(folders, "Fs2002");
    const std::string sim_folder = (program.path() / "Sim" / "Fs2002").string();
    EXPECT_EQ(path_box()->text().toStdString(), sim_folder);

    press_next();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Settings file created successfully!");
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ended, 0);
    const auto saved = settings::load_settings(state.program_folder + "\\vlq_config.cfg");
    ASSERT_TRUE(saved.has_value());
    // Apart from the folder and the version, the saved file holds the default settings.
    EXPECT_EQ(*saved, settings::default_settings(sim_folder, settings::SimulatorVersion::Fs2002));
    // The running program's state is updated along with the file.
    EXPECT_EQ(state.settings.fs_path, sim_folder);
}

// The highlighted folder is the chosen one, by a click or the arrow keys; opening it still takes
// a double click or Enter.
TEST_F(SetupWindowTest, AHighlightedFolderIsTheChosenOne) {
    program.write("Sim/Fs2002/FS2002.EXE", "x");
    program.make_folder("Sim/Other");
    window->browse_to(QString::fromStdString((program.path() / "Sim").string()));
    const auto items = folders()->findItems(QStringLiteral("Fs2002"), Qt::MatchEndsWith);
    ASSERT_EQ(items.size(), 1);
    const QRect row = folders()->visualItemRect(items.front());
    // Taken before the click, as opening the folder would list its way and subfolders anew.
    const int listed = folders()->count();
    // The items are drawn on the viewport, and the row's rectangle is in its coordinates, so the
    // click has to go there and not to the list itself.
    QTest::mouseClick(folders()->viewport(), Qt::LeftButton, {}, row.center());
    const std::string sim_folder = (program.path() / "Sim" / "Fs2002").string();
    EXPECT_EQ(path_box()->text().toStdString(), sim_folder);
    EXPECT_EQ(folders()->count(), listed) << "highlighted, not opened";

    // "Other" is listed right below "Fs2002". Going back up afterwards matters, since only
    // "Fs2002" holds the executable that NEXT STEP asks for.
    QTest::keyClick(folders(), Qt::Key_Down);
    EXPECT_EQ(path_box()->text().toStdString(), (program.path() / "Sim" / "Other").string());
    QTest::keyClick(folders(), Qt::Key_Up);
    press_next();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Settings file created successfully!");
    EXPECT_EQ(state.settings.fs_path, sim_folder);
}

// A Wine prefix's folders are hidden ones; they are listed, and a path can be typed or pasted.
TEST_F(SetupWindowTest, HiddenFoldersAreListedAndATypedPathIsOpenedWithEnter) {
    // The executable's name is in lower case here and must be found all the same, also on a file
    // system that tells case apart.
    program.write(".wine/drive_c/FS2002/fs2002.exe", "x");
    window->browse_to(QString::fromStdString(program.str()));
    EXPECT_FALSE(folders()->findItems(QStringLiteral(".wine"), Qt::MatchEndsWith).isEmpty());

    const std::string sim_folder = (program.path() / ".wine" / "drive_c" / "FS2002").string();
    type_path(QString::fromStdString(sim_folder));
    EXPECT_EQ(path_box()->text().toStdString(), sim_folder);
    EXPECT_EQ(folders()->currentItem()->text().trimmed(), "FS2002") << "opened in the list";
    // A path that does not exist raises no message when typed: the single message expected at the
    // end of the test is the one about success.
    type_path(QStringLiteral("/no/such/folder"));
    EXPECT_EQ(path_box()->text(), QDir::toNativeSeparators(QStringLiteral("/no/such/folder")))
        << "left for NEXT STEP to refuse";
    type_path(QString::fromStdString(sim_folder));
    press_next();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Settings file created successfully!");
    EXPECT_EQ(state.settings.fs_path, sim_folder);
}

// The folder list takes the height the window is given.
TEST_F(SetupWindowTest, TheFolderListGrowsWithTheWindow) {
    // Lets the layout settle, so that the height is measured on a window that is fully laid out.
    QApplication::processEvents();
    const int before = folders()->height();
    window->resize(window->width(), window->height() + 300);
    QApplication::processEvents();
    // Of the 300 pixels added, at most 50 may go to anything but the list.
    EXPECT_GE(folders()->height(), before + 250);
}

TEST_F(SetupWindowTest, TheListShowsTheWayFromTheRootAndAnAncestorGoesUp) {
    auto* folders = window->findChild<QListWidget*>("folder_list");
    EXPECT_EQ(folders->item(0)->text().toStdString(), program.path().root_path().string());
    // The opened folder is the current item, below its ancestors and indented.
    EXPECT_EQ(folders->currentItem()->text().trimmed(), "program");
    // The temporary folder is the parent of "program", so opening it moves one level up.
    open_item(folders, program.path().filename().string());
    EXPECT_EQ(path_box()->text().toStdString(), program.str());
}

// Only a drive root loses its separator, typed or chosen; a POSIX folder that happens to be three
// characters long is a real path and must stay absolute.
TEST_F(SetupWindowTest, OnlyADriveRootLosesItsSeparator) {
    struct Case {
        const char* shown;
        const char* kept;
    };
    // "/fs" is as long as "C:\", so a rule that went by length alone would cut it to "/f". "C:\Fs"
    // begins like a drive root but goes on, so it stays whole.
    for (const Case c :
         {Case{"C:\\", "C:"}, {"d:/", "d:"}, {"/fs", "/fs"}, {"/", "/"}, {"C:\\Fs", "C:\\Fs"}}) {
        SCOPED_TRACE(c.shown);
        type_path(QString::fromLatin1(c.shown));
        EXPECT_EQ(path_box()->text(), QDir::toNativeSeparators(QString::fromLatin1(c.kept)));
    }
}

TEST_F(SetupWindowTest, ClosingBeforeFinishingEndsTheProgram) {
    // Stands for a settings file left half written; closing the window has to remove it.
    program.write("program/vlq_config.cfg", "partial");
    // Refused for want of the executable, which gives the first of the two messages, so the one
    // about closing is at index 1.
    press_next();
    window->close();
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, "You didn't finish setup process, program will end");
    EXPECT_EQ(recorder.messages[1].icon, platform::MessageIcon::Information);
    EXPECT_FALSE(program.exists("program/vlq_config.cfg"));
    EXPECT_EQ(ended, 1);
}

TEST_F(SetupWindowTest, ASettingsFileThatCannotBeWrittenIsReportedAndSetupStays) {
    program.write("Sim/FS2002.EXE", "x");
    // A folder in the settings file's place makes the write fail, whoever runs the test.
    program.make_folder("program/vlq_config.cfg");
    window->browse_to(QString::fromStdString((program.path() / "Sim").string()));
    // The folder is a valid choice, so the write is the one step that can fail.
    press_next();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_NE(recorder.messages[0].text.find("vlq_config.cfg could not be written"),
              std::string::npos);
    // Setup does not count as finished without a saved file, and the window stays open for another
    // try.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(window->isVisible());
}

// The setup keeps the folder as Windows-1252 text: an accented folder is taken, and one whose name
// that text cannot hold is refused under its name rather than as a folder without the simulator.
#ifndef _WIN32
// Wine's prefixes are looked for only from Linux.
// The Wine prefixes of the user's home that hold the simulator are one click away; without any
// the list is not shown.
TEST(SetupWindowWine, TheSimulatorsOfTheWinePrefixesAreOneClickChoices) {
    TempFolder home;
    home.make_folder("program");
    const testing::CurrentDirectory cwd(home.path() / "program");
    const QByteArray old_home = qgetenv("HOME");
    // A null result means the variable was not set at all, as opposed to set but empty. The check
    // at the end uses this to avoid creating a variable that was not there.
    const QByteArray old_prefix = qgetenv("WINEPREFIX");
    qputenv("HOME", QByteArray::fromStdString(home.str()));
    // A prefix set on the machine running the test could add simulators of its own.
    qunsetenv("WINEPREFIX");
    MessageRecorder recorder;
    session::AppState state;
    state.program_folder = (home.path() / "program").string();
    {
        SetupWindow without(state, {}, {});
        // This window is not shown, so isVisible would be false in any case. isVisibleTo tells
        // whether the list would appear along with its window.
        EXPECT_FALSE(without.findChild<QListWidget*>("wine_simulators")->isVisibleTo(&without));
        // The window lives on the stack and must not be deleted by Qt as well.
        without.setAttribute(Qt::WA_DeleteOnClose, false);
    }
    home.write(".wine/drive_c/Program Files/Microsoft Games/Fs2002/FS2002.EXE", "x");
    // A second window is needed because the first was built before the simulator existed.
    auto* window = new SetupWindow(state, {}, {});
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    auto* choices = window->findChild<QListWidget*>("wine_simulators");
    ASSERT_TRUE(choices->isVisible());
    // One prefix with one simulator gives exactly one choice, shown under its full path.
    ASSERT_EQ(choices->count(), 1);
    const std::string sim_folder =
        (home.path() / ".wine" / "drive_c" / "Program Files" / "Microsoft Games" / "Fs2002")
            .string();
    EXPECT_EQ(choices->item(0)->text().toStdString(), sim_folder);
    QTest::mouseClick(choices->viewport(), Qt::LeftButton, {},
                      choices->visualItemRect(choices->item(0)).center());
    EXPECT_EQ(window->findChild<QLineEdit*>("path_box")->text().toStdString(), sim_folder);
    delete window;
    qputenv("HOME", old_home);
    if (!old_prefix.isNull()) {
        qputenv("WINEPREFIX", old_prefix);
    }
}
#endif

TEST(SetupWindowStart, AnAccentedProgramFolderIsWhereTheListOpens) {
    TempFolder root;
    const std::string accented = "Programme \xC3\xA9t\xC3\xA9";
    // The subfolder is there to be found in the list, which shows that the accented folder was
    // really opened and not just named in the box.
    root.make_folder(accented + "/FS2002");
    const testing::CurrentDirectory cwd(root.path() / accented);
    // The program folder is left unset here, so the window has only the current directory to open
    // on.
    session::AppState state;
    SetupWindow window(
        state, [] {}, [] {});

    const QString folder = QString::fromStdString((root.path() / accented).string());
    EXPECT_EQ(window.findChild<QLineEdit*>("path_box")->text(), QDir::toNativeSeparators(folder));
    EXPECT_FALSE(window.findChild<QListWidget*>("folder_list")
                     ->findItems("FS2002", Qt::MatchEndsWith)
                     .isEmpty());
}

TEST_F(SetupWindowTest, AnAccentedFolderIsTakenAndOneWindows1252CannotNameIsRefusedByName) {
    // Makes a simulator folder below a name given in UTF-8 and returns its path. Going through
    // UTF-16 keeps every character, which a narrow string need not do on Windows.
    const auto simulator_in = [this](const char* utf8_folder) {
        const std::filesystem::path sim =
            program.path() / testing::utf8_path(utf8_folder) / "FS2002";
        std::filesystem::create_directories(sim);
        std::ofstream(sim / "FS2002.EXE") << "x";
        return QString::fromStdU16String(sim.u16string());
    };
    // The literal is split because c is a hexadecimal digit: written in one piece, it would be
    // read as part of the escape before it.
    const QString accented = simulator_in("T\xC3\xA9l\xC3\xA9"
                                          "chargements");
    // A Greek capital omega, which Windows-1252 has no code for.
    const QString unheld = simulator_in("\xCE\xA9");

    window->browse_to(unheld);
    press_next();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Warning);
    // The letter that cannot be held appears as a question mark, so the message still names the
    // folder that was refused.
    EXPECT_NE(recorder.messages[0].text.find("the folder " +
                                             platform::shown_path(program.str() + "/?/FS2002") +
                                             " holds characters that Windows-1252 cannot"),
              std::string::npos)
        << recorder.messages[0].text;
    EXPECT_FALSE(program.exists("program/vlq_config.cfg"));
    EXPECT_EQ(finished, 0);

    // The refusal leaves the same window usable, and the next choice goes through.
    window->browse_to(accented);
    press_next();
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, "Settings file created successfully!");
    // The kept path has the accented letter as the single byte \xE9, not as the two bytes of UTF-8
    // used to create the folder.
    const std::string sim_folder = platform::shown_path(program.str() + "/T\xE9l\xE9"
                                                                        "chargements/FS2002");
    EXPECT_EQ(state.settings.fs_path, sim_folder);
    // Reading the file back shows that the same bytes were written, not just held in the state.
    const auto saved = settings::load_settings(state.program_folder + "\\vlq_config.cfg");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->fs_path, sim_folder);
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace velquist::app
