// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_window/sim_window_win32.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace velquist::fsuipc_sim {

namespace {

// Answers one registered message from another process by mapping the memory block its first
// parameter names and passing it to a handler. The open function registers the message and the
// window class and creates the window. The thread that called it must then keep calling serve,
// because sent messages reach the window procedure only while that thread looks at its queue. The
// procedure finds its object through a pointer stored in the window and hands the message to
// answer, whose return value the blocked sender receives. The closed flag, set by the procedure or
// by the hang loop, ends serving.
constexpr const char* message_name = "FSASMLIB:IPC";
// Atom names are at most 255 characters.
constexpr std::size_t atom_name_limit = 256;

// The mapping of the atom's name, mapped at `size` bytes, released at the end of the scope.
class MappedBlock {
public:
    // Every early return leaves the view empty, so a bad atom, an unknown mapping or one that is
    // too small reaches the handler as an empty block, not as an error.
    MappedBlock(ATOM atom, std::size_t size) {
        std::array<char, atom_name_limit> name{};
        if (GlobalGetAtomNameA(atom, name.data(), static_cast<int>(name.size())) == 0) {
            return;
        }
        m_mapping = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name.data());
        if (m_mapping == nullptr) {
            return;
        }
        // A mapping smaller than the block fails to map at the block's size.
        void* view = MapViewOfFile(m_mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size);
        if (view != nullptr) {
            m_view = std::span(static_cast<std::uint8_t*>(view), size);
        }
    }
    ~MappedBlock() {
        if (!m_view.empty()) {
            UnmapViewOfFile(m_view.data());
        }
        if (m_mapping != nullptr) {
            CloseHandle(m_mapping);
        }
    }
    // A copy would unmap the same view and close the same handle a second time.
    MappedBlock(const MappedBlock&) = delete;
    MappedBlock& operator=(const MappedBlock&) = delete;

    std::span<std::uint8_t> view() const { return m_view; }

private:
    HANDLE m_mapping = nullptr;
    std::span<std::uint8_t> m_view;
};

} // namespace

Win32SimWindow::Win32SimWindow(std::size_t block_size, SimHandler handler)
    : m_block_size(block_size)
    , m_handler(std::move(handler)) {}

std::unique_ptr<Win32SimWindow> Win32SimWindow::open(const std::string& class_name,
                                                     std::size_t block_size, SimHandler handler,
                                                     std::string& error) {
    if (FindWindowA(class_name.c_str(), nullptr) != nullptr) {
        error = "a window of class " + class_name + " is running already";
        return nullptr;
    }
    std::unique_ptr<Win32SimWindow> window(new Win32SimWindow(block_size, std::move(handler)));
    window->m_instance = GetModuleHandleA(nullptr);
    window->m_message = RegisterWindowMessageA(message_name);
    // Zero is also the number of WM_NULL, so continuing here would make the window procedure take
    // that message for a request.
    if (window->m_message == 0) {
        error = "the window message cannot be registered";
        return nullptr;
    }
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = window->m_instance;
    window_class.lpszClassName = class_name.c_str();
    if (RegisterClassExA(&window_class) == 0) {
        error = "the window class " + class_name + " cannot be registered";
        return nullptr;
    }
    // Set only after registration succeeded: the destructor takes a non-empty name as the sign
    // that there is a class to unregister, also when creating the window fails below.
    window->m_class_name = class_name;
    // Never shown: a top-level window that FindWindowA finds (a message-only one it would not).
    window->m_window =
        CreateWindowExA(0, class_name.c_str(), "Velquist FSUIPC stand-in", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                        nullptr, window->m_instance, window.get());
    if (window->m_window == nullptr) {
        error = "the window cannot be created (error " + std::to_string(GetLastError()) +
                "; under Wine, is DISPLAY set?)";
        return nullptr;
    }
    return window;
}

Win32SimWindow::~Win32SimWindow() {
    // The window goes first, since a class cannot be unregistered while a window of it exists.
    // DestroyWindow runs the window procedure before it returns, so this object must still be
    // whole here.
    if (m_window != nullptr) {
        DestroyWindow(m_window);
    }
    if (!m_class_name.empty()) {
        UnregisterClassA(m_class_name.c_str(), m_instance);
    }
}

LRESULT CALLBACK Win32SimWindow::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
    // The object's pointer arrives with this message. Messages sent before it find a null pointer
    // and get the default handling, as does this one further down, whose result lets the creation
    // go on.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32SimWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr && message == self->m_message) {
        return self->answer(wparam, lparam);
    }
    // Reached after WM_CLOSE too, whose default handling destroys the window. Clearing the handle
    // keeps the destructor from destroying it again.
    if (self != nullptr && message == WM_DESTROY) {
        self->m_window = nullptr;
        self->m_closed = true;
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT Win32SimWindow::answer(WPARAM wparam, LPARAM lparam) {
    // Atoms are 16 bits; a larger first parameter names no block.
    const auto atom = wparam <= 0xFFFF ? static_cast<ATOM>(wparam) : ATOM{0};
    const MappedBlock block(atom, m_block_size);
    const SimIncoming incoming{message_name, wparam, lparam, block.view(), {}};
    const std::optional<std::uint64_t> reply = m_handler(incoming);
    // No reply means the sender must not get one. The block stays mapped during the hang, because
    // it is released only when this function returns.
    if (!reply) {
        hang_until_closed();
        return 0;
    }
    return static_cast<LRESULT>(*reply);
}

void Win32SimWindow::hang_until_closed() {
    // Only posted messages are looked at: messages sent meanwhile stay unanswered, as they
    // would with a simulator that stopped responding.
    while (!m_closed) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_POSTMESSAGE);
        MSG message;
        // The queue is emptied before each new wait, which wakes only for newly arrived messages.
        // What is taken out is not dispatched, so WM_CLOSE ends the loop here and the window
        // itself lives until the destructor.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE)) {
            if (message.message == WM_CLOSE || message.message == WM_QUIT) {
                m_closed = true;
            }
        }
    }
}

bool Win32SimWindow::serve(std::chrono::milliseconds timeout) {
    if (m_closed) {
        return false;
    }
    // With no handles to watch, this sleeps until input arrives or the time is up. Running out of
    // time is not a failure: the result is still true while the window is open.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(timeout.count()), QS_ALLINPUT);
    MSG message;
    // Sent messages, the simulator link's own, are handled inside PeekMessageA.
    while (!m_closed && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return !m_closed;
}

void Win32SimWindow::close_soon() {
    // Posted, not sent, so the caller does not wait, and both the loop in serve and the one in
    // hang_until_closed can pick it up on the window's own thread.
    PostMessageA(m_window, WM_CLOSE, 0, 0);
}

} // namespace velquist::fsuipc_sim
