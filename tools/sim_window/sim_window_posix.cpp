// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_window/sim_window_posix.h"

#include "platform/sim_transport_posix_access.h"
#include "platform/sim_transport_posix_frames.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquist::fsuipc_sim {

using platform::decode_request;
using platform::encode_answer;
using platform::make_private_directory;
using platform::own_socket;
using platform::peer_is_same_user;
using platform::sim_frame_limit;
using platform::sim_socket_path;
using platform::SimRequestFrame;
using platform::socket_address;

namespace {

// Plays the simulator's window on a Unix-domain socket that keeps message boundaries. open claims
// the socket path, and the owner then calls serve repeatedly; each call waits once, handles the
// connections that stirred, drops the idle ones and accepts new ones last. handle_request reads
// one message, maps the block passed with it and asks the handler: an answer is sent and the
// connection closed, no answer leaves it held open. m_connections stays in order of arrival, which
// make_room relies on.
constexpr int listen_backlog = 16;
// Connections kept at once (waiting for their request, or held without an answer), so a flood of
// connections cannot exhaust the descriptors. A new one takes the place of the one idle the
// longest: idle connections of one process must not keep every other sender out.
constexpr std::size_t connection_limit = 64;
// More room than the single descriptor a block needs: a message with a few extra is still handled,
// though without a block, while one that overflows the control buffer is flagged MSG_CTRUNC and
// refused.
constexpr std::size_t descriptors_per_message = 4;

// The descriptors that came with one message, closed when it has been handled.
class ReceivedDescriptors {
public:
    ReceivedDescriptors() = default;
    ~ReceivedDescriptors() {
        for (const int fd : m_fds) {
            close(fd);
        }
    }
    // A copy would close the same descriptors a second time, by when the numbers may belong to
    // something else.
    ReceivedDescriptors(const ReceivedDescriptors&) = delete;
    ReceivedDescriptors& operator=(const ReceivedDescriptors&) = delete;

    // Takes ownership of the descriptors found, wanted or not: the kernel has already opened them
    // in this process, and they would leak if left in the control data.
    void take(msghdr& message) {
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
             header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS ||
                header->cmsg_len < CMSG_LEN(0)) {
                continue;
            }
            // The length test above keeps this subtraction from wrapping. Two descriptors make 8
            // bytes of payload, so the count is 2.
            const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t i = 0; i < count; ++i) {
                int fd = -1;
                // Copied bytewise because the payload is not guaranteed to be aligned for int.
                std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
                m_fds.push_back(fd);
            }
        }
    }
    const std::vector<int>& fds() const { return m_fds; }

private:
    std::vector<int> m_fds;
};

// The block is used only when it cannot shrink under the mapping: touching a page past the end
// of a file would kill this process.
bool usable_block(int fd, std::size_t block_size) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) < block_size) {
        return false;
    }
    const int seals = fcntl(fd, F_GET_SEALS);
    // F_GET_SEALS gives -1 for files that do not support seals, and -1 has the shrink bit set, so
    // the sign has to be tested as well.
    return seals >= 0 && (seals & F_SEAL_SHRINK) != 0;
}

} // namespace

// Returns null with `error` filled in on failure; on success the caller owns the window and
// `error` is left as it was.
std::unique_ptr<PosixSimWindow> PosixSimWindow::open(const std::string& directory,
                                                     const std::string& class_name,
                                                     std::size_t block_size, std::string& error,
                                                     std::chrono::milliseconds idle_limit) {
    if (!make_private_directory(directory)) {
        error = "the folder " + directory + " is missing or not private to this user";
        return nullptr;
    }
    const std::optional<std::string> path = sim_socket_path(directory, class_name);
    if (!path) {
        error = "no socket can be made for the window class " + class_name;
        return nullptr;
    }
    const sockaddr_un address = socket_address(*path);
    struct stat existing {};
    // lstat does not follow a symbolic link, so what is judged is the entry at the path itself.
    if (lstat(path->c_str(), &existing) == 0) {
        if (!own_socket(*path)) {
            error = *path + " is not a socket of this user";
            return nullptr;
        }
        // A trial connection tells a live window from a leftover socket file. EAGAIN also means
        // live, since it says that a listener exists but its queue is full.
        const int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const bool live = probe >= 0 && (connect(probe, reinterpret_cast<const sockaddr*>(&address),
                                                 sizeof(address)) == 0 ||
                                         errno == EAGAIN);
        if (probe >= 0) {
            close(probe);
        }
        if (live) {
            error = "another simulator window already serves " + *path;
            return nullptr;
        }
        // bind fails on a path that already exists, so the leftover file has to go first.
        unlink(path->c_str());
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return nullptr;
    }
    // The mode is narrowed between bind and listen, because connections are refused until listen
    // has run.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        chmod(path->c_str(), 0600) != 0 || listen(fd, listen_backlog) != 0) {
        // The message is built before close, which may overwrite errno.
        error = *path + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    std::unique_ptr<PosixSimWindow> window(new PosixSimWindow(*path, fd, block_size, idle_limit));
    // Records which file was bound, so that the destructor can recognise it later.
    struct stat bound {};
    if (lstat(path->c_str(), &bound) == 0) {
        window->m_device = bound.st_dev;
        window->m_inode = bound.st_ino;
    }
    return window;
}

PosixSimWindow::PosixSimWindow(std::string path, int listen_fd, std::size_t block_size,
                               std::chrono::milliseconds idle_limit)
    : m_path(std::move(path))
    , m_listen_fd(listen_fd)
    , m_block_size(block_size)
    , m_idle_limit(idle_limit) {}

// Held connections are closed as well, so senders still waiting see a hang-up.
PosixSimWindow::~PosixSimWindow() {
    for (const Connection& connection : m_connections) {
        close(connection.fd);
    }
    close(m_listen_fd);
    // Only our own socket goes: another window may have replaced it in the meantime.
    struct stat now {};
    if (lstat(m_path.c_str(), &now) == 0 && now.st_dev == m_device && now.st_ino == m_inode) {
        unlink(m_path.c_str());
    }
}

// Runs one round and returns false when the wait fails, which includes interruption by a signal,
// or when the listening socket reports an error. The signal mask applies only during the wait;
// null leaves the current one in place.
bool PosixSimWindow::serve(std::chrono::milliseconds timeout, const SimHandler& handler,
                           const sigset_t* signal_mask) {
    std::vector<pollfd> watched;
    // The listener takes slot 0, so connection i is found at watched[i + 1]. m_connections must
    // therefore not change until the loop below has finished.
    watched.push_back({m_listen_fd, POLLIN, 0});
    for (const Connection& connection : m_connections) {
        watched.push_back({connection.fd, POLLIN, 0});
    }
    const std::chrono::milliseconds wait = wait_for(timeout);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    // The nanosecond part must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
    const timespec wait_span{static_cast<time_t>(seconds.count()),
                             static_cast<long>(std::chrono::nanoseconds(wait - seconds).count())};
    if (ppoll(watched.data(), watched.size(), &wait_span, signal_mask) < 0) {
        return false;
    }
    if ((watched[0].revents & (POLLERR | POLLNVAL)) != 0) {
        return false;
    }

    std::vector<Connection> kept;
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < m_connections.size(); ++i) {
        Connection& connection = m_connections[i];
        bool keep = true;
        // Hang-ups and errors are reported here even though only POLLIN was asked for;
        // handle_request finds out whether there is still a message to read.
        if (watched[i + 1].revents != 0) {
            // A held connection that stirs has hung up or broken the protocol.
            keep = !connection.held && handle_request(connection, handler);
        } else if (!connection.held && now - connection.accepted >= m_idle_limit) {
            keep = false;
        }
        if (keep) {
            kept.push_back(connection);
        } else {
            close(connection.fd);
        }
    }
    m_connections = std::move(kept);

    // Accepting comes last, when the connections dropped above have already freed their places.
    if ((watched[0].revents & POLLIN) != 0) {
        accept_connections();
    }
    return true;
}

void PosixSimWindow::accept_connections() {
    while (true) {
        const int fd = accept4(m_listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // The listener is non-blocking, so an empty queue ends the loop here. Other errors end it
        // too, and the next round tries again.
        if (fd < 0) {
            return;
        }
        // The user is checked first, so that a connection from someone else cannot push out an
        // idle one.
        if (!peer_is_same_user(fd) || !make_room()) {
            close(fd);
            continue;
        }
        m_connections.push_back({fd, false, Clock::now()});
    }
}

// Only connections still waiting for their request give way. With all 64 held, this returns false
// and the caller closes the newcomer.
bool PosixSimWindow::make_room() {
    if (m_connections.size() < connection_limit) {
        return true;
    }
    // Connections are kept in the order they came, so the first idle one is the oldest.
    const auto oldest = std::find_if(m_connections.begin(), m_connections.end(),
                                     [](const Connection& connection) { return !connection.held; });
    if (oldest == m_connections.end()) {
        return false;
    }
    close(oldest->fd);
    m_connections.erase(oldest);
    return true;
}

// Shortens the wait to the nearest idle deadline, so serve wakes in time to drop that connection.
// Held connections have no deadline.
std::chrono::milliseconds PosixSimWindow::wait_for(std::chrono::milliseconds timeout) const {
    std::chrono::milliseconds wait = timeout;
    const Clock::time_point now = Clock::now();
    for (const Connection& connection : m_connections) {
        if (!connection.held) {
            // Rounded up, as 0.4 ms left would otherwise become 0 and make serve spin until the
            // deadline passes.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(connection.accepted +
                                                                           m_idle_limit - now);
            // An overdue connection gives 0. The timeout must not be negative, since clamp
            // requires its lower bound not to exceed the upper.
            wait = std::clamp(left, std::chrono::milliseconds(0), wait);
        }
    }
    return wait;
}

// Returns whether to keep the connection. False covers both a refused message and one that has
// been answered, so a connection carries a single request.
bool PosixSimWindow::handle_request(Connection& connection, const SimHandler& handler) {
    std::array<std::uint8_t, sim_frame_limit> buffer{};
    iovec part{buffer.data(), buffer.size()};
    // Aligned for cmsghdr because the CMSG macros read headers directly from this buffer.
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int) * descriptors_per_message)> control{};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    // Received descriptors are marked close-on-exec from the start, and the call returns at once
    // when no message is there.
    const ssize_t received = recvmsg(connection.fd, &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
    ReceivedDescriptors descriptors;
    if (received > 0) {
        // Taken before the checks below, so a message refused as truncated or undecodable still
        // gets its descriptors closed on return.
        descriptors.take(message);
    }
    if (received <= 0 || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) {
        return false;
    }
    const std::optional<SimRequestFrame> request =
        decode_request(std::span(buffer.data(), static_cast<std::size_t>(received)));
    if (!request) {
        return false;
    }

    SimIncoming incoming{request->message_name,
                         request->wparam,
                         request->lparam,
                         {},
                         std::chrono::milliseconds(request->timeout_ms)};
    void* view = MAP_FAILED;
    // With any other number of descriptors the handler still runs but sees an empty block, which
    // StandInService answers with 0.
    if (descriptors.fds().size() == 1 && usable_block(descriptors.fds()[0], m_block_size)) {
        // Shared, so that data the handler writes into the block reaches the sender.
        view = mmap(nullptr, m_block_size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptors.fds()[0],
                    0);
        if (view != MAP_FAILED) {
            incoming.block = std::span(static_cast<std::uint8_t*>(view), m_block_size);
        }
    }
    // The block is unmapped right after this call, so the handler must not keep the span. The
    // sender gets its answer only once the handler has finished writing.
    const std::optional<std::uint64_t> answer = handler(incoming);
    if (view != MAP_FAILED) {
        munmap(view, m_block_size);
    }
    if (!answer) {
        // From now on the connection is exempt from the idle limit and from eviction; it ends when
        // the sender hangs up or sends again, or when the window is destroyed.
        connection.held = true;
        return true;
    }
    const std::vector<std::uint8_t> frame = encode_answer(*answer);
    // MSG_NOSIGNAL keeps a sender that has already gone from killing this process with SIGPIPE.
    send(connection.fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return false;
}

} // namespace velquist::fsuipc_sim
