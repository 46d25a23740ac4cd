// SPDX-License-Identifier: GPL-3.0-or-later
#include "simlink/wine_bridge_start.h"

namespace velquist::simlink {

// Answers for a platform that needs no bridge: no prefix is ever found and start() gives nullptr,
// so a caller must check the pointer before it asks for a state.
std::optional<std::filesystem::path> wine_prefix_of(const std::filesystem::path&) {
    return std::nullopt;
}

std::unique_ptr<WineBridgeStart> WineBridgeStart::start(const std::filesystem::path&,
                                                        const std::filesystem::path&,
                                                        const std::filesystem::path&) {
    return nullptr;
}

WineBridgeStart::~WineBridgeStart() = default;

WineBridgeState WineBridgeStart::state() {
    return WineBridgeState::failed;
}

} // namespace velquist::simlink
