// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_font.h"

#include <QFontDatabase>

namespace velquist::platform {

// Asks Qt's font database for each name in turn and loads the fallback file only when none
// matches; a failed load yields no families and so an empty string.
QString ui_font_family(const QStringList& families, const QString& fallback_file) {
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family)) {
            return family;
        }
    }
    const int id = QFontDatabase::addApplicationFont(fallback_file);
    const QStringList loaded = QFontDatabase::applicationFontFamilies(id);
    return loaded.isEmpty() ? QString() : loaded.front();
}

} // namespace velquist::platform
