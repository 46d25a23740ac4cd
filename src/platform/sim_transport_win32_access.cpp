// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim_transport_win32_access.h"

namespace velquist::platform {

namespace {

// The user of a process's token as a copy of its SID, or nullptr.
std::unique_ptr<BYTE[]> token_user(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return nullptr;
    }
    DWORD needed = 0;
    // This call is expected to fail: with no buffer it only reports the size needed, which varies
    // because the SID is stored behind the structure. If it reports nothing, needed stays 0 and
    // info stays empty.
    GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
    std::unique_ptr<BYTE[]> info;
    if (needed >= sizeof(TOKEN_USER)) {
        info = std::make_unique<BYTE[]>(needed);
        if (!GetTokenInformation(token, TokenUser, info.get(), needed, &needed)) {
            info.reset();
        }
    }
    CloseHandle(token);
    if (!info) {
        return nullptr;
    }
    // User.Sid points into info's own buffer, which is freed on return, so the SID is copied out
    // below.
    PSID sid = reinterpret_cast<TOKEN_USER*>(info.get())->User.Sid;
    if (!IsValidSid(sid)) {
        return nullptr;
    }
    const DWORD length = GetLengthSid(sid);
    auto copy = std::make_unique<BYTE[]>(length);
    if (!CopySid(length, copy.get(), sid)) {
        return nullptr;
    }
    return copy;
}

} // namespace

std::unique_ptr<ThisUser> ThisUser::make() {
    std::unique_ptr<ThisUser> made(new ThisUser());
    made->m_user = token_user(GetCurrentProcess());
    if (!made->m_user) {
        return nullptr;
    }
    // ACCESS_ALLOWED_ACE already counts the SID's first DWORD as SidStart, hence the subtraction.
    // A 28-byte SID gives 8 + 12 - 4 + 28 = 44 bytes.
    const DWORD acl_size =
        sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(made->m_user.get());
    auto acl_bytes = std::make_unique<BYTE[]>(acl_size);
    auto* acl = reinterpret_cast<ACL*>(acl_bytes.get());
    // The descriptor keeps a pointer to the list, not a copy; moving acl_bytes into m_acl leaves
    // the heap address unchanged. If a step fails, m_acl stays null and only_this_user() gives
    // nullptr, yet owns_window() still works.
    if (InitializeAcl(acl, acl_size, ACL_REVISION) &&
        AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, made->m_user.get()) &&
        InitializeSecurityDescriptor(&made->m_descriptor, SECURITY_DESCRIPTOR_REVISION) &&
        SetSecurityDescriptorDacl(&made->m_descriptor, TRUE, acl, FALSE)) {
        made->m_acl = std::move(acl_bytes);
        made->m_attributes.nLength = sizeof(made->m_attributes);
        made->m_attributes.lpSecurityDescriptor = &made->m_descriptor;
        made->m_attributes.bInheritHandle = FALSE;
    }
    return made;
}

bool ThisUser::owns_window(HWND window) const {
    DWORD process_id = 0;
    if (GetWindowThreadProcessId(window, &process_id) == 0 || process_id == 0) {
        return false;
    }
    if (process_id == GetCurrentProcessId()) {
        return true;
    }
    // A process that cannot be opened, such as one that has just ended, counts as not owned.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (process == nullptr) {
        return false;
    }
    const std::unique_ptr<BYTE[]> theirs = token_user(process);
    CloseHandle(process);
    return theirs && EqualSid(theirs.get(), m_user.get());
}

} // namespace velquist::platform
