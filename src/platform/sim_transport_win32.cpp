// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim_transport_win32.h"

#include <algorithm>
#include <string>
#include <windows.h>

namespace velquist::platform {

namespace {

HWND window_handle(SimWindow window) {
    return reinterpret_cast<HWND>(window);
}

// Brings a duration into the range of a DWORD for SendMessageTimeoutA and Sleep: -5 ms becomes 0,
// and anything too long becomes 0xFFFFFFFE.
DWORD milliseconds(std::chrono::milliseconds duration) {
    // INFINITE is 0xFFFFFFFF: a long duration stays finite.
    return static_cast<DWORD>(std::clamp<long long>(duration.count(), 0, INFINITE - 1));
}

} // namespace

std::uint32_t Win32SimTransport::current_process_id() {
    return GetCurrentProcessId();
}

ThisUser* Win32SimTransport::this_user() {
    // The flag is separate from the pointer so that a failed attempt is remembered too. After a
    // nullptr the user is not asked for again, and this object keeps refusing windows and blocks.
    if (!m_this_user_asked) {
        m_this_user = ThisUser::make();
        m_this_user_asked = true;
    }
    return m_this_user.get();
}

SimWindow Win32SimTransport::find_window(std::string_view class_name) {
    // The copy adds the closing zero that the Win32 call needs and a string_view does not promise.
    // The same holds for the other names passed on in this class.
    HWND window = FindWindowA(std::string(class_name).c_str(), nullptr);
    if (window == nullptr || this_user() == nullptr || !this_user()->owns_window(window)) {
        return 0;
    }
    return reinterpret_cast<SimWindow>(window);
}

SimMessage Win32SimTransport::register_message(std::string_view name) {
    // Windows gives the same number to each program that registers the same name, so both sides
    // agree on the message without exchanging it.
    return RegisterWindowMessageA(std::string(name).c_str());
}

SimAtom Win32SimTransport::add_atom(std::string_view name) {
    return GlobalAddAtomA(std::string(name).c_str());
}

void Win32SimTransport::delete_atom(SimAtom atom) {
    // Global atoms are counted by the system, so each successful add_atom needs one delete_atom.
    GlobalDeleteAtom(atom);
}

SimBlockCreation Win32SimTransport::create_block(std::string_view name, std::size_t size) {
    SECURITY_ATTRIBUTES* const security = this_user() ? this_user()->only_this_user() : nullptr;
    // Passing a null pointer on would create the block with the default access list, so without
    // the restricted one no block is made.
    if (security == nullptr) {
        return {};
    }
    const auto wide_size = static_cast<std::uint64_t>(size);
    // The size goes in as two 32-bit halves: 0x100000010 becomes 1 and 0x10.
    HANDLE block = CreateFileMappingA(
        INVALID_HANDLE_VALUE, security, PAGE_READWRITE, static_cast<DWORD>(wide_size >> 32),
        static_cast<DWORD>(wide_size & 0xFFFFFFFF), std::string(name).c_str());
    // ERROR_ALREADY_EXISTS comes with a valid handle, so it does not mean failure; only a null
    // handle does. The existing block keeps its own size and access list.
    const bool already_existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (block == nullptr) {
        return {};
    }
    return {reinterpret_cast<SimBlock>(block), already_existed};
}

std::uint8_t* Win32SimTransport::map_block(SimBlock block) {
    // A length of 0 maps the whole block from its start, so no size has to be kept for the view.
    return static_cast<std::uint8_t*>(
        MapViewOfFile(reinterpret_cast<HANDLE>(block), FILE_MAP_WRITE, 0, 0, 0));
}

void Win32SimTransport::unmap_block(std::uint8_t* view) {
    UnmapViewOfFile(view);
}

void Win32SimTransport::close_block(SimBlock block) {
    // A view that is still mapped keeps the memory alive until unmap_block, even after the handle
    // is closed.
    CloseHandle(reinterpret_cast<HANDLE>(block));
}

SimSendOutcome Win32SimTransport::send_message(SimWindow window, SimMessage message,
                                               std::uintptr_t wparam, std::intptr_t lparam,
                                               std::chrono::milliseconds timeout) {
    // Window handles are reused: the check of the user is made again for every message.
    if (window == 0 || this_user() == nullptr || !this_user()->owns_window(window_handle(window))) {
        return {SimSendStatus::failed, 0};
    }
    DWORD_PTR answer = 0;
    // A return of 0 with no error set is read as a time-out below. An error left over from an
    // earlier call would turn that into `failed`, so it is cleared first.
    SetLastError(ERROR_SUCCESS);
    const LRESULT sent = SendMessageTimeoutA(window_handle(window), message, wparam, lparam,
                                             SMTO_BLOCK, milliseconds(timeout), &answer);
    if (sent == 0) {
        const DWORD error = GetLastError();
        const bool timed_out = error == ERROR_SUCCESS || error == ERROR_TIMEOUT;
        return {timed_out ? SimSendStatus::timed_out : SimSendStatus::failed, 0};
    }
    // `sent` only tells whether the call got through; the receiver's own result is in `answer`. A
    // receiver that returns 0 therefore still counts as answered.
    return {SimSendStatus::answered, answer};
}

void Win32SimTransport::wait(std::chrono::milliseconds duration) {
    Sleep(milliseconds(duration));
}

} // namespace velquist::platform
