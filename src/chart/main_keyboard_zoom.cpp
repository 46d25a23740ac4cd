// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/main_keyboard_zoom.h"

#include <array>
#include <cstdint>

namespace velquist::chart {

namespace {

// The Windows codes of the main keyboard's =/+ and -/_ keys.
constexpr std::int32_t vk_oem_plus = 187;
constexpr std::int32_t vk_oem_minus = 189;

// Looks through the keys of all seven commands, not just the zoom ones: with key_pause at 187, a
// typed + must not zoom as well.
bool assigned(std::int32_t code, const settings::SettingsRecord& r) {
    const std::array<std::int32_t, 7> keys = {r.key_departure, r.key_destination, r.key_zoom_in,
                                              r.key_zoom_out,  r.key_follow,      r.key_pause,
                                              r.key_show_hide};
    for (const std::int32_t key : keys) {
        if (key == code) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<ZoomKey> main_keyboard_zoom(std::string_view typed,
                                          const settings::SettingsRecord& record) {
    // Both characters come from the key with code 187, so one test covers them. If that code is
    // assigned, neither matches below and the result is nullopt.
    if ((typed == "+" || typed == "=") && !assigned(vk_oem_plus, record)) {
        return ZoomKey::in;
    }
    // The shifted character of this key, the underscore, does not zoom.
    if (typed == "-" && !assigned(vk_oem_minus, record)) {
        return ZoomKey::out;
    }
    return std::nullopt;
}

} // namespace velquist::chart
