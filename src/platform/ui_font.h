// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace velquist::platform {

// The first of `families` that the system has, or else the family of the font in
// `fallback_file`, loaded for this run; empty when neither is there.
QString ui_font_family(const QStringList& families, const QString& fallback_file);

// On Windows the system's UI font (Segoe UI, then Tahoma, then MS Shell Dlg 2), or else DejaVu
// Sans from the fonts folder beside the program: left to itself, Qt picks a serif under Wine.
// Empty elsewhere, where the desktop's font stays. The program makes it the application's font.
QString platform_ui_font_family();

} // namespace velquist::platform
