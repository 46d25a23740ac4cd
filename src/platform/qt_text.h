// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace velquist::platform {

// Windows-1252 bytes to a QString for showing, and back.
QString to_qstring(std::string_view cp1252);
std::string from_qstring(const QString& text);

} // namespace velquist::platform
