// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_font.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace velquist::platform {

namespace {

QString installed_family(const QStringList& families, const QString& fallback_file) {
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family)) {
            return family;
        }
    }
    const int id = QFontDatabase::addApplicationFont(fallback_file);
    const QStringList loaded = QFontDatabase::applicationFontFamilies(id);
    return loaded.isEmpty() ? QString() : loaded.front();
}

} // namespace

QString use_ui_font(const QStringList& families, const QString& fallback_file) {
    const QString family = installed_family(families, fallback_file);
    if (!family.isEmpty()) {
        QFont font = QGuiApplication::font();
        font.setFamilies({family});
        QGuiApplication::setFont(font);
    }
    return family;
}

void use_platform_ui_font() {
#ifdef _WIN32
    use_ui_font(
        {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("MS Shell Dlg 2")},
        QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/DejaVuSans.ttf"));
#endif
}

} // namespace velquist::platform
