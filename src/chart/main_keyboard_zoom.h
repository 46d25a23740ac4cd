// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settings_record.h"

#include <optional>
#include <string_view>

namespace velquist::chart {

enum class ZoomKey { in, out };

// Many laptops have no keypad, whose + and - the zoom keys are by default: while the chart window
// has the focus, the main keyboard's + (or =, the same key unshifted) zooms in and its - zooms
// out, beside the seven assignable keys. A key assigned to a command itself (its code 187 or
// 189) is left to that command, so one press does not act twice.
std::optional<ZoomKey> main_keyboard_zoom(std::string_view typed,
                                          const settings::SettingsRecord& record);

} // namespace velquist::chart
