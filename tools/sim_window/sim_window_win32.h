// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim_window/sim_incoming.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <windows.h>

namespace velquist::fsuipc_sim {

// The simulator's side of the Win32 transport: a hidden top-level window of the simulator's
// class that answers the registered message. The message's first parameter is an atom; the
// shared block is the file mapping of the atom's name, opened and mapped at exactly the block
// size for the duration of the handler, so the walk never reaches past it. Win32 tells a window
// nothing about who sent a message, so unlike the POSIX side this one cannot turn another user
// away; the mapping's own access list is what keeps others out of the block.
class Win32SimWindow {
public:
    // Registers the class and creates the window; nullptr, with the reason in `error`, when a
    // window of the class is already there or creation fails (Wine needs an X display for it).
    static std::unique_ptr<Win32SimWindow> open(const std::string& class_name,
                                                std::size_t block_size, SimHandler handler,
                                                std::string& error);
    ~Win32SimWindow();
    Win32SimWindow(const Win32SimWindow&) = delete;
    Win32SimWindow& operator=(const Win32SimWindow&) = delete;

    // Waits up to `timeout` for messages and handles what arrived. False once the window has
    // been closed (WM_CLOSE, or close_soon()).
    bool serve(std::chrono::milliseconds timeout);

    // Asks the window to close; safe from any thread (a console control handler).
    void close_soon();

    HWND handle() const { return m_window; }

private:
    Win32SimWindow(std::size_t block_size, SimHandler handler);
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);
    LRESULT answer(WPARAM wparam, LPARAM lparam);
    // Keeps the sender waiting, as a hung simulator does, until the window is asked to close.
    void hang_until_closed();

    std::size_t m_block_size;
    SimHandler m_handler;
    std::string m_class_name;
    HINSTANCE m_instance = nullptr;
    UINT m_message = 0;
    HWND m_window = nullptr;
    bool m_closed = false;
};

} // namespace velquist::fsuipc_sim
