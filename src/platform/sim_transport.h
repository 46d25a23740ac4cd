// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace velquist::platform {

// The operating-system calls the simulator link is built from. Each operation is one call of the
// Windows messaging API, so a Win32 implementation is a thin forwarding layer that lets the
// client speak to the real simulator:
//
//   current_process_id  GetCurrentProcessId()
//   find_window         FindWindowA(class_name, nullptr)
//   register_message    RegisterWindowMessageA(name)
//   add_atom            GlobalAddAtomA(name)
//   delete_atom         GlobalDeleteAtom(atom)
//   create_block        CreateFileMappingA(INVALID_HANDLE_VALUE, this user only, PAGE_READWRITE, 0,
//                       size, name); already_existed is GetLastError() == ERROR_ALREADY_EXISTS
//   map_block           MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, 0)
//   unmap_block         UnmapViewOfFile(view)
//   close_block         CloseHandle(block)
//   send_message        SendMessageTimeoutA(window, message, wparam, lparam, SMTO_BLOCK, timeout,
//                       &answer); a zero return is timed_out when GetLastError() is 0 or
//                       ERROR_TIMEOUT, failed otherwise
//   wait                Sleep(duration)
//
// Handles are plain numbers with 0 meaning "none" or "failed", as the Win32 calls return them.
// The client never sleeps or reads a clock except through wait() and send_message's time-out,
// so a test transport decides how much time passes.
//
// An operation throws only SimTransportUnavailable (beyond the standard library's allocation
// failure): when the host system does not offer the calls the transport is made of at all, so
// that the simulator can never be reached on it. A simulator that is missing, hung or gone is a
// return value, never an exception.

using SimWindow = std::uintptr_t;
using SimMessage = std::uint32_t;
using SimAtom = std::uint16_t;
using SimBlock = std::uintptr_t;

struct SimBlockCreation {
    SimBlock handle = 0;
    // A block of this name was there already; the handle then refers to that block.
    bool already_existed = false;
};

enum class SimSendStatus {
    answered,
    // The receiver did not answer within the time-out.
    timed_out,
    // The send failed with a system error (no receiver, broken connection, refused peer).
    failed,
};

struct SimSendOutcome {
    SimSendStatus status = SimSendStatus::failed;
    std::uintptr_t answer = 0;
};

class SimTransportUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SimTransport {
public:
    virtual ~SimTransport() = default;

    virtual std::uint32_t current_process_id() = 0;
    virtual SimWindow find_window(std::string_view class_name) = 0;
    virtual SimMessage register_message(std::string_view name) = 0;
    virtual SimAtom add_atom(std::string_view name) = 0;
    virtual void delete_atom(SimAtom atom) = 0;
    virtual SimBlockCreation create_block(std::string_view name, std::size_t size) = 0;
    virtual std::uint8_t* map_block(SimBlock block) = 0;
    virtual void unmap_block(std::uint8_t* view) = 0;
    virtual void close_block(SimBlock block) = 0;
    virtual SimSendOutcome send_message(SimWindow window, SimMessage message, std::uintptr_t wparam,
                                        std::intptr_t lparam,
                                        std::chrono::milliseconds timeout) = 0;
    virtual void wait(std::chrono::milliseconds duration) = 0;
};

} // namespace velquist::platform
