// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace velquist::platform {

// Makes the first of `families` that the system has the application's font, or else the font in
// `fallback_file`, loaded for this run. Returns the family chosen; empty when neither is there,
// and Qt's own choice stays.
QString use_ui_font(const QStringList& families, const QString& fallback_file);

// On Windows the system's UI font (Segoe UI, then Tahoma, then MS Shell Dlg 2), or else DejaVu
// Sans from the fonts folder beside the program: left to itself, Qt picks a serif under Wine.
// Elsewhere the desktop's font stays.
void use_platform_ui_font();

} // namespace velquist::platform
