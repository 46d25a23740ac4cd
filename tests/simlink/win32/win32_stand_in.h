// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace velquist::testing {

// tools/fsuipc-sim's Windows build as a real process, found beside the running program, with its
// output going to a file in `folder`. Every wait is bounded: a stand-in that does not come up or
// go down in time fails the test instead of hanging it.
class Win32StandIn {
public:
    Win32StandIn(const std::filesystem::path& folder, const std::vector<std::string>& arguments);
    ~Win32StandIn();
    Win32StandIn(const Win32StandIn&) = delete;
    Win32StandIn& operator=(const Win32StandIn&) = delete;

    // Its window (of the class given with --class, else FS98MAIN) appeared within the bound.
    bool ready() const { return m_window != nullptr; }

    // Asks its window to close, as Windows asks a program to end, and waits for the end; the
    // exit code, or nullopt when it did not end in time.
    std::optional<DWORD> stop();
    // Waits for an end the stand-in reaches by itself (also one before it was ready).
    std::optional<DWORD> wait_for_exit(std::chrono::milliseconds bound);
    // Everything it printed so far.
    std::string output() const;

private:
    std::filesystem::path m_output;
    PROCESS_INFORMATION m_process{};
    HWND m_window = nullptr;
};

// The folder of the running program.
std::filesystem::path program_folder();

} // namespace velquist::testing
