// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace velquist::simlink {

// The Wine prefix a folder lies in: the nearest folder above it, or itself, that holds the
// prefix's system.reg. Nothing on Windows, where the simulator runs natively.
std::optional<std::filesystem::path> wine_prefix_of(const std::filesystem::path& folder);

enum class WineBridgeState {
    // Started by this chart and still running.
    running,
    // Ended at once because a bridge of this user already serves: that one is used.
    already_served,
    // Ended, or never started, for any other reason; its log says why.
    failed,
};

// The bridge a chart starts for the simulator's Wine prefix (velquist-wine-bridge --prefix), so
// that a Linux pilot needs no terminal; it is ended when the chart closes. Its output goes to a
// log file. Looked at without waiting, so the window never waits for it.
class WineBridgeStart {
public:
    // Starts `launcher` for `prefix` in a process group of its own, its output appended to `log`.
    // nullptr on Windows.
    static std::unique_ptr<WineBridgeStart> start(const std::filesystem::path& launcher,
                                                  const std::filesystem::path& prefix,
                                                  const std::filesystem::path& log);
    // Ends the bridge if it still runs (Ctrl+C, as a user stops it), waiting at most a moment
    // for it.
    ~WineBridgeStart();
    WineBridgeStart(const WineBridgeStart&) = delete;
    WineBridgeStart& operator=(const WineBridgeStart&) = delete;

    WineBridgeState state();

private:
    explicit WineBridgeStart(pid_t pid)
        : m_pid(pid) {}

    pid_t m_pid;
    std::optional<WineBridgeState> m_ended;
};

} // namespace velquist::simlink
