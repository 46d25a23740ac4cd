// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim_transport_posix_access.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velquist::platform {

namespace {

constexpr std::size_t class_name_limit = 64;

// With neither "/" nor "." allowed, a class name cannot lead out of the folder it is appended to.
// The ranges are spelled out, so the locale plays no part.
bool plain_name(std::string_view name) {
    if (name.empty() || name.size() > class_name_limit) {
        return false;
    }
    for (const char c : name) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string default_sim_directory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value falls through to the folder under /tmp.
    if (runtime != nullptr && runtime[0] == '/') {
        return std::string(runtime) + "/velquist-fsuipc";
    }
    return "/tmp/velquist-fsuipc-" + std::to_string(geteuid());
}

bool private_directory_ok(const std::string& directory) {
    struct stat info {};
    if (lstat(directory.c_str(), &info) != 0) {
        return false;
    }
    // Any group or other bit refuses the folder: 0750 & 077 leaves 050, while 0700 & 077 leaves 0.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool make_private_directory(const std::string& directory) {
    // EEXIST is not yet success: what is there may be a link, a file or another user's folder,
    // which the check below decides.
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return private_directory_ok(directory);
}

std::optional<std::string> sim_socket_path(const std::string& directory,
                                           std::string_view class_name) {
    if (!plain_name(class_name)) {
        return std::nullopt;
    }
    std::string path = directory + "/" + std::string(class_name);
    // An equal size is refused too, because the path needs one more byte for its closing zero.
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
        return std::nullopt;
    }
    return path;
}

bool own_socket(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return false;
    }
    return S_ISSOCK(info.st_mode) && info.st_uid == geteuid();
}

bool peer_is_same_user(int socket_fd) {
    ucred peer{};
    socklen_t length = sizeof(peer);
    // The kernel supplies these credentials, not the peer, so the peer cannot simply claim another
    // user id.
    if (getsockopt(socket_fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
        length != sizeof(peer)) {
        return false;
    }
    return peer.uid == geteuid();
}

sockaddr_un socket_address(const std::string& path) {
    // Zeroed first, so the copied path is always followed by a zero byte. The copy stops one byte
    // short of the array, and a longer path would be cut.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof(address.sun_path) - 1));
    return address;
}

} // namespace velquist::platform
