// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace velquist::platform {

// Windows-1252 bytes to a QString for showing, and back.
QString to_qstring(std::string_view cp1252);
std::string from_qstring(const QString& text);
// nullopt when a character has no Windows-1252 byte (ansi_text.h).
std::optional<std::string> from_qstring_exactly(const QString& text);

} // namespace velquist::platform
