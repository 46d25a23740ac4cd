// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_font.h"

#include <QCoreApplication>

namespace velquist::platform {

// Gives the shared lookup its Windows candidates and fallback path; the path needs a live
// application object, even when a candidate matches.
QString platform_ui_font_family() {
    return ui_font_family(
        {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("MS Shell Dlg 2")},
        QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/DejaVuSans.ttf"));
}

} // namespace velquist::platform
