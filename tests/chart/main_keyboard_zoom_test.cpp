// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/main_keyboard_zoom.h"

#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

// Checks which typed text zooms the chart: a single plus, equals or minus, and only while the
// settings give that key no other job. Empty or longer text, such as "+=", gives no zoom.
TEST(MainKeyboardZoom, PlusOrEqualsZoomsInMinusZoomsOutUnlessTheKeyIsAssigned) {
    const settings::SettingsRecord defaults =
        settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    settings::SettingsRecord reassigned = defaults;
    // With these two codes assigned, neither plus nor minus zooms any more.
    reassigned.key_pause = 187;
    reassigned.key_show_hide = 189;
    const struct {
        const char* typed;
        const settings::SettingsRecord& record;
        std::optional<ZoomKey> zoom;
    } cases[] = {
        {"+", defaults, ZoomKey::in},    {"=", defaults, ZoomKey::in},
        {"-", defaults, ZoomKey::out},   {"a", defaults, std::nullopt},
        {"", defaults, std::nullopt},    {"+=", defaults, std::nullopt},
        {"+", reassigned, std::nullopt}, {"-", reassigned, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(main_keyboard_zoom(c.typed, c.record), c.zoom);
    }
}

} // namespace
} // namespace velquist::chart
