// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim_transport.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velquist::wine_bridge {

// The simulator's side in the Wine prefix, through the calls the Win32 client makes. Kept free of
// the Win32 headers, which cannot share a file with the POSIX ones.
class WineSide {
public:
    virtual ~WineSide() = default;

    // A window of the class is there and runs as this user.
    virtual bool has_window(std::string_view class_name) = 0;

    // Copies `block` into this side's file mapping, sends the registered message with the
    // mapping's atom to the class's window, and on an answer copies the mapping back. Failed when
    // no window of the class (or only one of another user) takes the message.
    virtual platform::SimSendOutcome send(std::string_view class_name,
                                          std::span<std::uint8_t> block, std::int64_t lparam,
                                          std::chrono::milliseconds timeout) = 0;
};

// Registers the message and makes the file mapping and its atom, named as the Win32 client names
// them; nullptr, with the reason in `error`, when any of that fails.
std::unique_ptr<WineSide> make_wine_side(std::string& error);

} // namespace velquist::wine_bridge
