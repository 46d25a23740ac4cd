// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>

namespace velquist::platform {

// Who may reach a simulator socket: only this user. Each window class is a socket in a folder
// that no one else may enter, every socket is checked to belong to this user before it is used,
// and every connection is checked for the user at its other end (the last check is the one that
// holds even if the folder's permissions were changed).

// $XDG_RUNTIME_DIR/velquist-fsuipc when that variable names an absolute folder, else
// /tmp/velquist-fsuipc-<uid>.
std::string default_sim_directory();

// The folder is a real folder (not a link), belongs to this user, and grants nothing to group or
// others.
bool private_directory_ok(const std::string& directory);

// Creates the folder with mode 0700 when missing (its parent must exist), then checks it as
// above.
[[nodiscard]] bool make_private_directory(const std::string& directory);

// "<directory>/<class_name>"; nullopt when the class name is not a plain name of letters, digits
// and "_", or the path does not fit a socket address.
[[nodiscard]] std::optional<std::string> sim_socket_path(const std::string& directory,
                                                         std::string_view class_name);

// The path, not followed if it is a link, is a socket that belongs to this user.
[[nodiscard]] bool own_socket(const std::string& path);

// The process at the other end of a connected Unix-domain socket runs as this user.
[[nodiscard]] bool peer_is_same_user(int socket_fd);

// The socket address of a path from sim_socket_path.
sockaddr_un socket_address(const std::string& path);

} // namespace velquist::platform
