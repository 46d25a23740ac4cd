// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_text.h"

#include "platform/ansi_text.h"

namespace velquist::platform {

// Converts between the program's Windows-1252 texts and QString by way of UTF-8, which is what
// QString's std::string conversions use on both sides.
QString to_qstring(std::string_view cp1252) {
    return QString::fromStdString(cp1252_to_utf8(cp1252));
}

std::string from_qstring(const QString& text) {
    return utf8_to_cp1252(text.toStdString());
}

std::optional<std::string> from_qstring_exactly(const QString& text) {
    return utf8_to_cp1252_exactly(text.toStdString());
}

} // namespace velquist::platform
