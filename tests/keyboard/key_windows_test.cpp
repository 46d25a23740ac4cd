// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_key_state.h"
#include "keyboard/key_capture_window.h"
#include "keyboard/key_list_window.h"
#include "support/fire_timer.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <gtest/gtest.h>

namespace velquist::keyboard {
namespace {

using testing::FakeKeyState;

// Runs the key list window and the capture window it opens by mouse clicks and a fake key state. A
// double click on a row opens a capture, a poll puts a pressed key in its box, and its ok button
// hands the key to the list. The list's own ok then carries the keys to the settings in memory and
// to the file, while cancel drops them. Most steps fire the capture's poll timer by hand; the last
// test instead lets a key state wake the capture through the event loop.
constexpr std::uint8_t key_f = 70;
constexpr std::uint8_t key_g = 71;

class KeyWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings file must exist before the list opens, because the list's ok saves into it
        // and saved() reads it back.
        ASSERT_TRUE(settings::create_settings(folder.str(), settings));
        // The list has no parent, so the fixture deletes it. It gets the fixture's own settings
        // and keys, and its callback counts closings.
        list = new KeyListWindow(nullptr, folder.str(), settings, keys, [this] { ++closed; });
        list->open_at_corner();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    }
    void TearDown() override {
        if (list) {
            list->close();
        }
        // A closed list goes only at a later turn of the event loop; until then its capture's
        // timer would poll `keys`, which goes with the test.
        delete list.data();
    }

    // Finds a child by its object name. A missing one is recorded as a test failure and null is
    // still returned.
    template <typename T> T* in(QWidget* window, const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListWidget* lines() const { return in<QListWidget>(list, "key_list"); }

    // Double-clicks a line, as the user opens the capture of its key.
    KeyCaptureWindow* open_capture(int row) {
        // Row numbers follow the list's order: 0 is destination, 1 departure, 2 zoom in and 6
        // follow. The result is null if the double click opened no capture.
        QListWidgetItem* item = lines()->item(row);
        lines()->setCurrentItem(item);
        // visualItemRect gives viewport coordinates, so both clicks go to the viewport and not to
        // the list widget itself.
        const QPoint at = lines()->visualItemRect(item).center();
        QTest::mouseClick(lines()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(lines()->viewport(), Qt::LeftButton, {}, at);
        return list->findChild<KeyCaptureWindow*>();
    }
    // Runs one poll at once, without waiting for the timer's interval, so a test decides exactly
    // which key states the capture sees.
    static void poll(KeyCaptureWindow* capture) {
        testing::fire(*capture->findChild<QTimer*>(QStringLiteral("Get_New_Key")));
    }
    // A key pressed and still down at the capture's next poll.
    void type(KeyCaptureWindow* capture, std::uint8_t code) {
        keys.press(code);
        poll(capture);
        // Releasing after the poll lets the same code count as a fresh press the next time.
        keys.release(code);
    }
    // Reads the file anew on each call, so a test can tell what was saved from what changed in
    // `settings`.
    std::optional<settings::SettingsRecord> saved() const {
        return settings::load_settings(folder.str() + "\\vlq_config.cfg");
    }

    testing::TempFolder folder;
    testing::MessageRecorder recorder;
    settings::SettingsRecord settings =
        settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    FakeKeyState keys;
    // Becomes null by itself once the window is deleted, so TearDown can tell whether there is
    // still a list to close.
    QPointer<KeyListWindow> list;
    int closed = 0;
};

TEST_F(KeyWindowsTest, TheListShowsTheSevenCommandsWithTheirKeys) {
    EXPECT_EQ(list->windowTitle(), "Keyboard assigments");
    ASSERT_EQ(lines()->count(), 7);
    // Other tests pick rows by these positions. Destination comes before departure, although its
    // key 2 has the higher code.
    const char* expected[] = {
        "Show Destination Airport   Assigned Key: 2",
        "Show Departure Airport   Assigned Key: 1",
        "Zoom in   Assigned Key: [PLUS]",
        "Zoom out   Assigned Key: [SUBSTRACT]",
        "Pause/Resume Current Chart's Refreshing   Assigned Key: A",
        "Show/Hide Chart Window   Assigned Key: H",
        "Enable/Disable Follow Aircraft Option   Assigned Key: F",
    };
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(lines()->item(row)->text(), expected[row]);
    }
    EXPECT_TRUE(list->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(list->pos(), QPoint(0, 0));
}

// The capture stays above the list: a dialog of it, so the desktop keeps it on top, and not modal,
// which would block the chart that owns the list. A press anywhere on the list window, the
// disabled list too, brings it back.
TEST_F(KeyWindowsTest, TheCaptureStaysAboveTheListAndAClickOnTheListRaisesIt) {
    KeyCaptureWindow* capture = open_capture(2);
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(capture));
    // The transient parent is what tells the desktop to keep the capture above the list; it is a
    // property of the native windows, hence windowHandle().
    EXPECT_EQ(capture->windowHandle()->transientParent(), list->windowHandle());
    EXPECT_EQ(capture->windowModality(), Qt::NonModal);
    EXPECT_FALSE(lines()->isEnabled());

    // The list is made active first; otherwise the capture could already be active and the last
    // check would pass without the click doing anything.
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == list; }));
    // A disabled widget ignores mouse events, so the click is sent to the native window, at the
    // list's centre mapped to window coordinates.
    QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {},
                      lines()->mapTo(list.data(), lines()->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == capture; }));
}

TEST_F(KeyWindowsTest, ALaterKeyReplacesAnEarlierOneAndOkSavesItAtItsBytes) {
    KeyCaptureWindow* capture = open_capture(2);
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->windowTitle(), "Change key assigment");
    EXPECT_FALSE(lines()->isEnabled());
    type(capture, key_f);
    EXPECT_EQ(in<QLineEdit>(capture, "key_box")->text(), "F");
    type(capture, key_g);
    EXPECT_EQ(in<QLineEdit>(capture, "key_box")->text(), "G");
    QTest::mouseClick(in<QPushButton>(capture, "ok"), Qt::LeftButton);

    EXPECT_TRUE(lines()->isEnabled());
    EXPECT_EQ(lines()->item(2)->text(), "Zoom in   Assigned Key: G");
    // Accepting a key also clears the selection, leaving no current row.
    EXPECT_EQ(lines()->currentRow(), -1);
    EXPECT_EQ(settings.key_zoom_in, 107) << "nothing reaches the settings before the list's Ok";
    QTest::mouseClick(in<QPushButton>(list, "ok"), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(settings.key_zoom_in, key_g);
    // key_zoom_in is the third key word, after the title, the two bytes, the path and two counts.
    const std::vector<std::uint8_t> file = folder.read("vlq_config.cfg");
    // For this path of 9 characters the sum is 15 + 2 + 11 + 8 + 8 = 44. The last 8 are the two
    // key words ahead of this one, so the zoom in key fills bytes 44 to 47.
    const std::size_t at = 2 + 13 + 2 + 2 + std::string("C:\\Fs2002").size() + 4 * 2 + 4 * 2;
    // Must stop the test on a short file, since the iterators below would otherwise run past its
    // end.
    ASSERT_GT(file.size(), at + 4);
    // The key is stored as four bytes, lowest first, so 71 reads as 71, 0, 0, 0.
    EXPECT_EQ((std::vector<std::uint8_t>(file.begin() + static_cast<long>(at),
                                         file.begin() + static_cast<long>(at) + 4)),
              (std::vector<std::uint8_t>{key_g, 0, 0, 0}));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(KeyWindowsTest, OkBeforeAnyKeyDoesNothingAndTryAgainEmptiesTheBox) {
    KeyCaptureWindow* capture = open_capture(0);
    ASSERT_NE(capture, nullptr);
    QTest::mouseClick(in<QPushButton>(capture, "ok"), Qt::LeftButton);
    EXPECT_TRUE(capture->isVisible());
    type(capture, key_f);
    QTest::mouseClick(in<QPushButton>(capture, "try_again"), Qt::LeftButton);
    EXPECT_EQ(in<QLineEdit>(capture, "key_box")->text(), "");
    // A second ok after try_again shows that the captured code was dropped too, not just the text
    // in the box.
    QTest::mouseClick(in<QPushButton>(capture, "ok"), Qt::LeftButton);
    EXPECT_TRUE(capture->isVisible());
}

TEST_F(KeyWindowsTest, KeysDownWhenTheCaptureOpensAreNotTaken) {
    // Both presses come before the capture exists, so opening it has to use them up. If it did
    // not, the first poll would find 70 fresh and put F in the box.
    keys.press(1); // the double click's button, and a key still held
    keys.press(key_f);
    KeyCaptureWindow* capture = open_capture(0);
    ASSERT_NE(capture, nullptr);
    poll(capture);
    EXPECT_EQ(capture->captured_key(), 0);
    EXPECT_EQ(in<QLineEdit>(capture, "key_box")->text(), "");
}

TEST_F(KeyWindowsTest, CancelKeepsTheOldKeys) {
    KeyCaptureWindow* capture = open_capture(1);
    type(capture, key_g);
    QTest::mouseClick(in<QPushButton>(capture, "ok"), Qt::LeftButton);
    // The capture's ok has already changed the list's line, so this cancel has a pending key to
    // throw away, both from memory and from the file.
    QTest::mouseClick(in<QPushButton>(list, "cancel"), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(settings.key_departure, 49);
    EXPECT_EQ(saved()->key_departure, 49);
}

TEST_F(KeyWindowsTest, ClosingTheCaptureAssignsNothing) {
    KeyCaptureWindow* capture = open_capture(1);
    type(capture, key_g);
    // A key was already in the box; closing without ok must drop it and still enable the list
    // again.
    capture->close();
    EXPECT_TRUE(lines()->isEnabled());
    EXPECT_EQ(lines()->item(1)->text(), "Show Departure Airport   Assigned Key: 1");
}

TEST_F(KeyWindowsTest, WithoutTheSettingsFileTheChangeIsDroppedSilently) {
    KeyCaptureWindow* capture = open_capture(1);
    type(capture, key_g);
    QTest::mouseClick(in<QPushButton>(capture, "ok"), Qt::LeftButton);
    // The file goes after the list has opened and taken a new key, so the save itself finds it
    // missing. The key in memory then stays at 49 and no new file is made.
    std::filesystem::remove(folder.path() / "vlq_config.cfg");
    QTest::mouseClick(in<QPushButton>(list, "ok"), Qt::LeftButton);
    EXPECT_EQ(settings.key_departure, 49);
    EXPECT_FALSE(folder.exists("vlq_config.cfg"));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(KeyWindowsTest, OkTakesBackOnlyTheKeys) {
    KeyCaptureWindow* capture = open_capture(6);
    type(capture, key_g);
    QTest::mouseClick(in<QPushButton>(capture, "ok"), Qt::LeftButton);
    // Changed in memory alone while the list is open. The list's ok must merge its keys into the
    // current settings; saving a copy taken at opening would bring the old value back in both
    // places checked below.
    settings.display.show_gates = settings::vb_false; // changed elsewhere meanwhile
    QTest::mouseClick(in<QPushButton>(list, "ok"), Qt::LeftButton);
    EXPECT_EQ(settings.key_follow, key_g);
    EXPECT_EQ(settings.display.show_gates, settings::vb_false);
    EXPECT_EQ(saved()->display.show_gates, settings::vb_false);
}

// Where the key state can wake it, the capture reads the state only when a key has moved, not
// every millisecond, and still takes the key pressed.
TEST(KeyCaptureWaking, AWakingKeyStateIsReadOnlyWhenAKeyMoves) {
    testing::FakeKeyState waking(testing::FakeKeyState::Wakes::yes);
    // A negative descriptor means the key state has nothing to wake the capture with, so there is
    // nothing to test.
    if (waking.wake_descriptor() < 0) {
        GTEST_SKIP() << "no pipe here for the key state to wake on";
    }
    std::int32_t assigned = 0;
    QPointer<KeyCaptureWindow> capture = new KeyCaptureWindow(
        nullptr, waking, [&](std::int32_t code) { assigned = code; }, [] {});
    // Declared after `waking` and `assigned`, so it runs before they are destroyed, also when an
    // ASSERT leaves the test early. If the capture has already deleted itself, the pointer is null
    // and the delete does nothing.
    const auto closed_first = qScopeGuard([&] { delete capture.data(); });
    capture->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(capture));
    ASSERT_NE(capture->findChild<QSocketNotifier*>(QStringLiteral("Get_New_Key_Waker")), nullptr);
    EXPECT_FALSE(capture->findChild<QTimer*>(QStringLiteral("Get_New_Key"))->isActive());
    // Opening may read the state by itself, so the count is taken afterwards and only later reads
    // matter.
    const int refreshes = waking.refreshes;
    // A poll every millisecond would raise the count many times over in these 50 ms.
    QTest::qWait(50);
    EXPECT_EQ(waking.refreshes, refreshes) << "read with no key moving";

    waking.press(key_g);
    // No poll is fired here: the press has to reach the capture through the event loop, which
    // qWaitFor keeps running for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return capture->captured_key() == key_g; }, 2000));
    waking.release(key_g);
    EXPECT_EQ(capture->findChild<QLineEdit*>(QStringLiteral("key_box"))->text(), "G");
    QTest::mouseClick(capture->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    EXPECT_EQ(assigned, key_g);
}

} // namespace
} // namespace velquist::keyboard
