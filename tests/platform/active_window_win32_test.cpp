// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's foreground window, as the key gate sees it: a window of the test's own, made
// foreground, is named by its class and title. Its class is not the simulator's, which the link
// tests' stand-ins, running beside this test in the same Wine prefix, would take for a rival.
#include "platform/active_window_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace velquist::platform {
namespace {

TEST(ActiveWindowWin32, TheForegroundWindowIsNamedByItsClassAndTitle) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"VelquistProbe";
    ASSERT_NE(RegisterClassW(&window_class), 0);
    HWND window = CreateWindowExW(0, L"VelquistProbe", L"Microsoft Flight Simulator 2002 \u00e9",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, window_class.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    ASSERT_EQ(GetForegroundWindow(), window);

    const auto active = open_win32_active_window()->active_window();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->class_name, "VelquistProbe");
    EXPECT_EQ(active->title, "Microsoft Flight Simulator 2002 \xc3\xa9");

    DestroyWindow(window);
    UnregisterClassW(L"VelquistProbe", window_class.hInstance);
}

} // namespace
} // namespace velquist::platform
