// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velquist::platform {

enum class MessageIcon { Information, Warning, Error };

// Every message of the program: a modal box with one OK button, the title "Velquist Message"
// and the given icon. The text is Windows-1252, like every text the program keeps.
void show_message(std::string_view text, MessageIcon icon);

// Test seam: while a sink is set, messages go to it and return at once instead of blocking on a
// dialog. Passing an empty function restores the real box.
using MessageSink = std::function<void(const std::string& text, MessageIcon icon)>;
void set_message_sink(MessageSink sink);

} // namespace velquist::platform
