// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_state_x11.h"

#include "platform/x11_virtual_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <array>
#include <vector>

namespace velquist::platform {

namespace {

constexpr int keycode_count = 256;

// Pointer buttons 1 to 3 as Windows numbers them: left, middle, right.
std::uint8_t virtual_button(int button) {
    switch (button) {
    case 1:
        return 1;
    case 2:
        return 4;
    case 3:
        return 2;
    default:
        return 0;
    }
}

class X11KeyState final : public KeyState {
public:
    X11KeyState(Display* display, int input_opcode)
        : m_display(display)
        , m_input_opcode(input_opcode) {
        read_keyboard_mapping();
        take_keys_already_down();
        // The round trips above may have queued events inside Xlib, where the connection's
        // descriptor no longer shows them.
        refresh();
    }
    ~X11KeyState() override { XCloseDisplay(m_display); }
    X11KeyState(const X11KeyState&) = delete;
    X11KeyState& operator=(const X11KeyState&) = delete;

    void refresh() override {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                read_keyboard_mapping();
                continue;
            }
            if (event.type != GenericEvent || event.xcookie.extension != m_input_opcode ||
                !XGetEventData(m_display, &event.xcookie)) {
                continue;
            }
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            switch (event.xcookie.evtype) {
            case XI_RawKeyPress:
                key_went(raw->detail, true);
                break;
            case XI_RawKeyRelease:
                key_went(raw->detail, false);
                break;
            case XI_RawButtonPress:
                code_went(virtual_button(raw->detail), true);
                break;
            case XI_RawButtonRelease:
                code_went(virtual_button(raw->detail), false);
                break;
            default:
                break;
            }
            XFreeEventData(m_display, &event.xcookie);
        }
    }

    // refresh() reads until Xlib has nothing queued and the connection nothing more to read, so
    // the connection turns readable again only with a new event.
    int wake_descriptor() const override { return ConnectionNumber(m_display); }

    std::uint16_t query(std::uint8_t code) override {
        const std::uint16_t word =
            static_cast<std::uint16_t>((m_held[code] > 0 ? key_down_now : 0) |
                                       (m_pressed_since[code] ? key_pressed_since : 0));
        m_pressed_since[code] = false;
        return word;
    }

private:
    void read_keyboard_mapping() {
        for (auto& codes : m_codes_of_keycode) {
            codes.clear();
        }
        for (int keycode = 8; keycode < keycode_count; ++keycode) {
            const auto kc = static_cast<KeyCode>(keycode);
            m_codes_of_keycode[static_cast<std::size_t>(keycode)] = virtual_keys_of(
                XkbKeycodeToKeysym(m_display, kc, 0, 0), XkbKeycodeToKeysym(m_display, kc, 0, 1));
        }
    }

    void take_keys_already_down() {
        std::array<char, 32> keys{};
        XQueryKeymap(m_display, keys.data());
        for (int keycode = 0; keycode < keycode_count; ++keycode) {
            if ((keys[static_cast<std::size_t>(keycode / 8)] >> (keycode % 8)) & 1) {
                key_went(keycode, true);
            }
        }
        m_pressed_since.fill(false);
    }

    // Several physical keys can stand for one code (both Shift keys are also the Shift code), so
    // a code is held while any of them is; a key's own repeats count once.
    void key_went(int keycode, bool down) {
        if (keycode < 0 || keycode >= keycode_count) {
            return;
        }
        const auto index = static_cast<std::size_t>(keycode);
        if (m_keycode_down[index] == down) {
            return;
        }
        m_keycode_down[index] = down;
        for (const std::uint8_t code : m_codes_of_keycode[index]) {
            code_went(code, down);
        }
    }

    void code_went(std::uint8_t code, bool down) {
        if (code == 0) {
            return;
        }
        if (down) {
            m_pressed_since[code] = m_pressed_since[code] || m_held[code] == 0;
            ++m_held[code];
        } else if (m_held[code] > 0) {
            --m_held[code];
        }
    }

    Display* m_display;
    int m_input_opcode;
    std::array<std::vector<std::uint8_t>, keycode_count> m_codes_of_keycode;
    std::array<bool, keycode_count> m_keycode_down{};
    std::array<int, 256> m_held{};
    std::array<bool, 256> m_pressed_since{};
};

} // namespace

std::unique_ptr<KeyState> open_x11_key_state() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    int opcode = 0;
    int first_event = 0;
    int first_error = 0;
    int major = 2;
    int minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    for (const int event :
         {XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawButtonRelease}) {
        bits[static_cast<std::size_t>(event >> 3)] |= static_cast<unsigned char>(1 << (event & 7));
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(display, XDefaultRootWindow(display), &mask, 1);
    XFlush(display);
    return std::make_unique<X11KeyState>(display, opcode);
}

} // namespace velquist::platform
