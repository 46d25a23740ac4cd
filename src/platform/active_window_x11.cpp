// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/active_window_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace velquist::platform {

namespace {

// A window's tree is a few levels deep under a reparenting window manager; the walk stops there.
constexpr int deepest_walk = 16;

class X11ActiveWindow final : public ActiveWindowSource {
public:
    explicit X11ActiveWindow(Display* display)
        : m_display(display)
        , m_net_active_window(XInternAtom(display, "_NET_ACTIVE_WINDOW", False))
        , m_net_wm_name(XInternAtom(display, "_NET_WM_NAME", False))
        , m_utf8_string(XInternAtom(display, "UTF8_STRING", False)) {}
    ~X11ActiveWindow() override { XCloseDisplay(m_display); }
    X11ActiveWindow(const X11ActiveWindow&) = delete;
    X11ActiveWindow& operator=(const X11ActiveWindow&) = delete;

    std::optional<ActiveWindow> active_window() override {
        Window window = net_active_window();
        if (window == None) {
            int revert = 0;
            XGetInputFocus(m_display, &window, &revert);
        }
        if (window == None || window == PointerRoot) {
            return std::nullopt;
        }
        for (int level = 0; level < deepest_walk && window != None; ++level) {
            XClassHint hint{};
            if (XGetClassHint(m_display, window, &hint) != 0) {
                ActiveWindow active{hint.res_name ? hint.res_name : "",
                                    hint.res_class ? hint.res_class : "", title_of(window)};
                XFree(hint.res_name);
                XFree(hint.res_class);
                return active;
            }
            window = parent_of(window);
        }
        return std::nullopt;
    }

private:
    Window net_active_window() {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        Window window = None;
        if (XGetWindowProperty(m_display, XDefaultRootWindow(m_display), m_net_active_window, 0, 1,
                               False, XA_WINDOW, &type, &format, &count, &left, &data) == Success &&
            type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
            window = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        }
        if (data != nullptr) {
            XFree(data);
        }
        return window;
    }

    // _NET_WM_NAME in UTF-8, else WM_NAME; at most 1024 bytes of it.
    std::string title_of(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, window, m_net_wm_name, 0, 256, False, m_utf8_string,
                               &type, &format, &count, &left, &data) == Success &&
            type == m_utf8_string && format == 8 && data != nullptr) {
            title.assign(reinterpret_cast<const char*>(data), count);
        }
        if (data != nullptr) {
            XFree(data);
        }
        if (title.empty()) {
            XTextProperty name{};
            if (XGetWMName(m_display, window, &name) != 0 && name.value != nullptr) {
                title.assign(reinterpret_cast<const char*>(name.value), name.nitems);
                XFree(name.value);
            }
        }
        return title;
    }

    Window parent_of(Window window) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_display, window, &root, &parent, &children, &count) == 0) {
            return None;
        }
        if (children != nullptr) {
            XFree(children);
        }
        return parent == root ? None : parent;
    }

    Display* m_display;
    Atom m_net_active_window;
    Atom m_net_wm_name;
    Atom m_utf8_string;
};

// A window that went away between two requests is no error worth stopping for.
int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

std::unique_ptr<ActiveWindowSource> open_x11_active_window() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    XSetErrorHandler(ignore_error);
    return std::make_unique<X11ActiveWindow>(display);
}

} // namespace velquist::platform
