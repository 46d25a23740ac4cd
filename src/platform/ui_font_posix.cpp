// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_font.h"

namespace velquist::platform {

QString platform_ui_font_family() {
    return {};
}

} // namespace velquist::platform
