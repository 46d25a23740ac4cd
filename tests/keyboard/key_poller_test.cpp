// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_key_state.h"
#include "keyboard/key_poller.h"

#include <gtest/gtest.h>

namespace velquist::keyboard {
namespace {

using testing::FakeKeyState;

// Presses and releases codes on a fake key state, then checks what polling and capturing make of
// them. The record maps codes to commands, so a test changes its key fields to set up shared or
// out-of-range keys. What a poll returns depends on the order of press, poll and release before
// it, and the tests lean on that order.
class KeyPollerTest : public ::testing::Test {
protected:
    settings::SettingsRecord record =
        settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    FakeKeyState keys;
};

TEST_F(KeyPollerTest, EachDefaultKeyRunsItsCommand) {
    struct Case {
        std::uint8_t code;
        KeyCommand command;
    };
    const Case cases[] = {
        {49, KeyCommand::Departure}, {50, KeyCommand::Destination}, {107, KeyCommand::ZoomIn},
        {109, KeyCommand::ZoomOut},  {65, KeyCommand::Pause},       {72, KeyCommand::ShowHide},
        {70, KeyCommand::Follow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        keys.press(c.code);
        EXPECT_EQ(poll_keys(keys, record), std::vector<KeyCommand>{c.command});
        keys.release(c.code);
    }
}

TEST_F(KeyPollerTest, AHeldKeyFiresOnceAndEachAssignedCodeIsAskedOncePerPoll) {
    keys.press(107);
    EXPECT_EQ(poll_keys(keys, record), std::vector<KeyCommand>{KeyCommand::ZoomIn});
    EXPECT_TRUE(poll_keys(keys, record).empty()) << "still down, but not pressed again";
    EXPECT_EQ(keys.refreshes, 2);
    // Seven distinct default codes asked in each of two polls make 14.
    EXPECT_EQ(keys.queries, 14);
    // With no poll between the release and the new press, the key still counts as freshly pressed.
    keys.release(107);
    keys.press(107);
    EXPECT_EQ(poll_keys(keys, record), std::vector<KeyCommand>{KeyCommand::ZoomIn});
}

TEST_F(KeyPollerTest, APressAlreadyReleasedIsMissed) {
    keys.press(107);
    keys.release(107);
    EXPECT_TRUE(poll_keys(keys, record).empty());
}

TEST_F(KeyPollerTest, OneKeyForTwoCommandsRunsTheEarlierOne) {
    record.key_zoom_in = 109;
    keys.press(109);
    EXPECT_EQ(poll_keys(keys, record), std::vector<KeyCommand>{KeyCommand::ZoomIn});
    // Zoom in still shares 109 with zoom out, so 109 is released first to leave 49 as the one
    // fresh key.
    record.key_follow = 49;
    keys.release(109);
    keys.press(49);
    EXPECT_EQ(poll_keys(keys, record), std::vector<KeyCommand>{KeyCommand::Departure});
}

TEST_F(KeyPollerTest, SeveralFreshKeysRunInAscendingCodeOrder) {
    keys.press(109);
    keys.press(49);
    keys.press(72);
    keys.press(1); // a fresh key with no command
    EXPECT_EQ(poll_keys(keys, record),
              (std::vector<KeyCommand>{KeyCommand::Departure, KeyCommand::ShowHide,
                                       KeyCommand::ZoomOut}));
}

TEST_F(KeyPollerTest, TheAssignedCodesAreAscendingEachOnceAndWithinTheTable) {
    record.key_zoom_in = 49; // shared with the departure key
    record.key_pause = 300;
    record.key_follow = -5;
    // Departure and zoom in share 49, which appears once; 300 and -5 are dropped, leaving
    // destination 50, show/hide 72 and zoom out 109.
    EXPECT_EQ(assigned_codes(record), (std::vector<std::uint8_t>{49, 50, 72, 109}));
}

TEST_F(KeyPollerTest, CodesOutsideTheTableNeverMatch) {
    // Cut down to eight bits, 305 would become 49 and -1 would become 255, the very codes pressed
    // below.
    record.key_departure = 49 + 256;
    record.key_destination = -1;
    keys.press(49);
    keys.press(255);
    keys.press(0);
    EXPECT_TRUE(poll_keys(keys, record).empty());
}

TEST_F(KeyPollerTest, CaptureTakesTheHighestFreshCodeAboveFour) {
    keys.press(70);
    keys.press(71);
    EXPECT_EQ(capture_key(keys), 71);
    // The first capture used up 70 as well as 71, so the lower key does not turn up late.
    EXPECT_EQ(capture_key(keys), 0) << "held keys are not fresh";
    keys.press(4);
    keys.press(1);
    EXPECT_EQ(capture_key(keys), 0) << "mouse buttons and cancel are not keys to assign";
    keys.press(5);
    EXPECT_EQ(capture_key(keys), 5);
}

} // namespace
} // namespace velquist::keyboard
