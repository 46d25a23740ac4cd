// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/message_box.h"

#include <functional>
#include <string>
#include <vector>

namespace velquist::testing {

// Records every message box shown while it lives, instead of blocking on a dialog.
class MessageRecorder {
public:
    struct Message {
        std::string text;
        platform::MessageIcon icon;
    };

    MessageRecorder() {
        platform::set_message_sink([this](const std::string& text, platform::MessageIcon icon) {
            messages.push_back({text, icon});
            if (on_message) {
                on_message();
            }
        });
    }
    ~MessageRecorder() { platform::set_message_sink({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Message> messages;
    // Runs while each message is up, as the user would see the program then.
    std::function<void()> on_message;
};

} // namespace velquist::testing
