// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <windows.h>

namespace velquist::platform {

// Who may reach the simulator link on Windows: as on POSIX, only this user. The protocol names
// the shared block, so unlike the POSIX transport's anonymous memory file it can be opened by
// name; what can be kept is that its access list grants this user alone, and that a message goes
// only to a window whose process runs as this user.
class ThisUser {
public:
    // nullptr when this process's user could not be had.
    static std::unique_ptr<ThisUser> make();
    // The attributes point into the object itself.
    ThisUser(const ThisUser&) = delete;
    ThisUser& operator=(const ThisUser&) = delete;

    // The window's process runs as this user (its token's user is this process's).
    [[nodiscard]] bool owns_window(HWND window) const;

    // Security attributes whose access list grants this user alone, for objects created by name;
    // nullptr when the access list could not be built.
    SECURITY_ATTRIBUTES* only_this_user() { return m_acl ? &m_attributes : nullptr; }

private:
    ThisUser() = default;

    std::unique_ptr<BYTE[]> m_user;
    std::unique_ptr<BYTE[]> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
};

} // namespace velquist::platform
