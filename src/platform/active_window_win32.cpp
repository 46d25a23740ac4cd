// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/active_window_win32.h"

#include <windows.h>

namespace velquist::platform {

namespace {

std::string utf8_of(const wchar_t* text, int length) {
    if (length <= 0) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    }
    return utf8;
}

class Win32ActiveWindow final : public ActiveWindowSource {
public:
    std::optional<ActiveWindow> active_window() override {
        // No foreground window while the desktop switches between two: it cannot say.
        HWND window = GetForegroundWindow();
        if (window == nullptr) {
            return std::nullopt;
        }
        // Class names are at most 256 characters; a longer title is cut, which keeps its start.
        wchar_t class_name[257];
        wchar_t title[512];
        const int class_length = GetClassNameW(window, class_name, 257);
        const int title_length = GetWindowTextW(window, title, 512);
        ActiveWindow active;
        active.class_name = utf8_of(class_name, class_length);
        active.title = utf8_of(title, title_length);
        return active;
    }
};

} // namespace

std::unique_ptr<ActiveWindowSource> open_win32_active_window() {
    return std::make_unique<Win32ActiveWindow>();
}

} // namespace velquist::platform
