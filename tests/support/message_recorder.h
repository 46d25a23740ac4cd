// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/message_box.h"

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
        });
    }
    ~MessageRecorder() { platform::set_message_sink({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Message> messages;
};

} // namespace velquist::testing
