// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim_transport_posix.h"

#include "platform/sim_transport_posix_access.h"
#include "platform/sim_transport_posix_frames.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace velquist::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Registered messages and string atoms are numbered from here, as on Windows.
constexpr std::uint32_t first_number = 0xC000;
// Numbers run from 0xC000 to 0xFFFF, because 0xC000 + 0x4000 - 1 = 0xFFFF. The highest one still
// fits the 16 bits of a SimAtom.
constexpr std::size_t number_count = 0x4000;
constexpr std::size_t name_limit = 255;

// Shared precondition of messages, atoms and blocks: 1 to 255 bytes. The callers turn a refusal
// into their 0 or empty result.
bool usable_name(std::string_view name) {
    return !name.empty() && name.size() <= name_limit;
}

// Rounds up, so with 0.3 ms left poll() still waits 1 ms and does not give up early. A deadline
// that has passed gives 0, which makes poll() look once without waiting, and the upper cap keeps
// the value within an int.
int milliseconds_left(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1'000'000));
}

// A connection to the socket of a window class whose other end runs as this user, or -1. A
// listener with a full backlog is retried until the deadline; still full then, it is a window
// that does not take its messages in time (`timed_out`), not a system error.
int connect_checked(const std::string& directory, std::string_view class_name,
                    Clock::time_point deadline, bool& timed_out) {
    const std::optional<std::string> path = sim_socket_path(directory, class_name);
    if (!path || !private_directory_ok(directory) || !own_socket(*path)) {
        return -1;
    }
    // Non-blocking, so that connect() reports a full backlog as EAGAIN at once and the loop below
    // keeps control of the time. SOCK_SEQPACKET keeps message borders: one send arrives as one
    // frame.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    const sockaddr_un address = socket_address(*path);
    while (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // Saved first, because Clock::now() and close() may overwrite errno before `timed_out` is
        // set from it.
        const int error = errno;
        // The deadline is looked at only after an attempt has failed, so at least one attempt is
        // made even when the deadline is already now, as find_window passes it.
        if ((error != EAGAIN && error != EINTR) || Clock::now() >= deadline) {
            close(fd);
            timed_out = error == EAGAIN;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The path was checked before connecting and could name another socket by now, so the
    // connection itself is checked too. Nothing has been sent yet: a refused peer gets neither the
    // request nor the block's descriptor.
    if (!peer_is_same_user(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends the frame as a single message, with the block's descriptor attached when `block_fd` is not
// negative. The kernel gives the receiver its own descriptor for the same memory, so the caller's
// stays open and stays the caller's.
bool send_request(int fd, const std::vector<std::uint8_t>& frame, int block_fd) {
    iovec part{const_cast<std::uint8_t*>(frame.data()), frame.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Control data must be aligned as a cmsghdr, which a plain char array does not promise.
    // CMSG_SPACE includes the padding after the descriptor, while CMSG_LEN below leaves it out.
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> control{};
    if (block_fd >= 0) {
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &block_fd, sizeof(int));
    }
    // MSG_NOSIGNAL turns a peer that has closed into an error return; without it SIGPIPE would end
    // the process by default.
    const ssize_t sent = sendmsg(fd, &message, MSG_NOSIGNAL);
    return sent == static_cast<ssize_t>(frame.size());
}

SimSendOutcome receive_answer(int fd, Clock::time_point deadline) {
    // poll() also returns above 0 when the peer hangs up without answering. The recv() below then
    // gets 0 bytes and the outcome is `failed`, not `timed_out`.
    pollfd watch{fd, POLLIN, 0};
    while (true) {
        const int ready = poll(&watch, 1, milliseconds_left(deadline));
        if (ready > 0) {
            break;
        }
        if (ready == 0) {
            return {SimSendStatus::timed_out, 0};
        }
        // A signal only interrupts the wait. The loop polls again with the time still left, so
        // interruptions do not extend the deadline.
        if (errno != EINTR) {
            return {SimSendStatus::failed, 0};
        }
    }
    std::array<std::uint8_t, sim_frame_limit> buffer{};
    // MSG_TRUNC reports the real length, so an over-long frame is seen and refused.
    const ssize_t received = recv(fd, buffer.data(), buffer.size(), MSG_TRUNC);
    if (received <= 0 || static_cast<std::size_t>(received) > buffer.size()) {
        return {SimSendStatus::failed, 0};
    }
    const std::optional<std::uint64_t> answer =
        decode_answer(std::span(buffer.data(), static_cast<std::size_t>(received)));
    if (!answer) {
        return {SimSendStatus::failed, 0};
    }
    return {SimSendStatus::answered, static_cast<std::uintptr_t>(*answer)};
}

} // namespace

PosixSimTransport::PosixSimTransport(std::string directory)
    : m_directory(std::move(directory)) {}

// Releases whatever the caller left mapped or open. Pointers from map_block are invalid
// afterwards.
PosixSimTransport::~PosixSimTransport() {
    for (const auto& [view, size] : m_views) {
        munmap(view, size);
    }
    for (const auto& [handle, block] : m_blocks) {
        close(block.fd);
    }
}

std::uint32_t PosixSimTransport::current_process_id() {
    return static_cast<std::uint32_t>(getpid());
}

// Finds a window by making one connection attempt and closing it again without a request, so a
// listener must expect connections that carry nothing. The handle is the position in m_windows
// plus 1, which keeps 0 free for "none". Entries are never removed, so a handle keeps its meaning
// and the same class gets the same handle again.
SimWindow PosixSimTransport::find_window(std::string_view class_name) {
    bool timed_out = false;
    const int fd = connect_checked(m_directory, class_name, Clock::now(), timed_out);
    if (fd < 0) {
        return 0;
    }
    close(fd);
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i] == class_name) {
            return i + 1;
        }
    }
    m_windows.emplace_back(class_name);
    return m_windows.size();
}

// The first name gets 0xC000, the next new one 0xC001, and a repeated name its earlier number. The
// list only grows, so send_message can turn a number back into its name at any later time.
SimMessage PosixSimTransport::register_message(std::string_view name) {
    if (!usable_name(name)) {
        return 0;
    }
    for (std::size_t i = 0; i < m_messages.size(); ++i) {
        if (m_messages[i] == name) {
            return static_cast<SimMessage>(first_number + i);
        }
    }
    if (m_messages.size() == number_count) {
        return 0;
    }
    m_messages.emplace_back(name);
    return static_cast<SimMessage>(first_number + m_messages.size() - 1);
}

// Atoms are counted: adding a live name again returns the same number and raises its count, and
// each add needs its own delete_atom. A new name takes the first slot with count 0 before the
// table grows.
SimAtom PosixSimTransport::add_atom(std::string_view name) {
    if (!usable_name(name)) {
        return 0;
    }
    std::size_t free_slot = m_atoms.size();
    for (std::size_t i = 0; i < m_atoms.size(); ++i) {
        if (m_atoms[i].count > 0 && m_atoms[i].name == name) {
            ++m_atoms[i].count;
            return static_cast<SimAtom>(first_number + i);
        }
        // Only remembers the first free slot. The search must go on, since the name may still be
        // live in a later one.
        if (m_atoms[i].count == 0 && free_slot == m_atoms.size()) {
            free_slot = i;
        }
    }
    if (free_slot == m_atoms.size()) {
        if (m_atoms.size() == number_count) {
            return 0;
        }
        m_atoms.emplace_back();
    }
    m_atoms[free_slot] = {std::string(name), 1};
    return static_cast<SimAtom>(first_number + free_slot);
}

void PosixSimTransport::delete_atom(SimAtom atom) {
    if (atom < first_number || atom - first_number >= m_atoms.size()) {
        return;
    }
    Atom& entry = m_atoms[atom - first_number];
    // The slot stays in place at count 0, so the numbers of the atoms after it do not shift.
    // Deleting an atom that is already free changes nothing.
    if (entry.count > 0 && --entry.count == 0) {
        entry.name.clear();
    }
}

SimBlockCreation PosixSimTransport::create_block(std::string_view name, std::size_t size) {
    if (!usable_name(name) || size == 0) {
        return {};
    }
    const auto existing = std::find_if(m_blocks.begin(), m_blocks.end(), [&](const auto& entry) {
        return entry.second.name == name;
    });
    // A name that is still open gives a second handle to the same memory with a descriptor of its
    // own, so either handle can be closed without breaking the other. The requested size is not
    // used here: if the block has 100 bytes and 200 are asked for, the entry keeps 100.
    if (existing != m_blocks.end()) {
        Block again = existing->second;
        again.fd = fcntl(again.fd, F_DUPFD_CLOEXEC, 0);
        if (again.fd < 0) {
            return {};
        }
        m_blocks[m_next_block] = std::move(again);
        return {m_next_block++, true};
    }
    // The name is only a label to the kernel; finding a block again by name rests on m_blocks
    // alone. MFD_ALLOW_SEALING is needed for the seals added below.
    const int fd = memfd_create(std::string(name).c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        return {};
    }
    // Sealed at its size, the simulator side can map it without fearing that it shrinks under
    // the mapping.
    if (ftruncate(fd, static_cast<off_t>(size)) != 0 ||
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        close(fd);
        return {};
    }
    m_blocks[m_next_block] = {std::string(name), fd, size};
    return {m_next_block++, false};
}

std::uint8_t* PosixSimTransport::map_block(SimBlock block) {
    const auto found = m_blocks.find(block);
    if (found == m_blocks.end()) {
        return nullptr;
    }
    void* view =
        mmap(nullptr, found->second.size, PROT_READ | PROT_WRITE, MAP_SHARED, found->second.fd, 0);
    if (view == MAP_FAILED) {
        return nullptr;
    }
    auto* base = static_cast<std::uint8_t*>(view);
    // The size is kept by address because munmap() needs it and unmap_block is given only the
    // pointer. Each call makes a separate view with its own entry.
    m_views[base] = found->second.size;
    return base;
}

void PosixSimTransport::unmap_block(std::uint8_t* view) {
    const auto found = m_views.find(view);
    if (found == m_views.end()) {
        return;
    }
    munmap(found->first, found->second);
    m_views.erase(found);
}

void PosixSimTransport::close_block(SimBlock block) {
    const auto found = m_blocks.find(block);
    if (found == m_blocks.end()) {
        return;
    }
    // Views made from this block stay usable, since a mapping does not depend on the descriptor it
    // was made from. They still need unmap_block.
    close(found->second.fd);
    m_blocks.erase(found);
}

// Links a message to its block: the atom gives a name, and the first open block of that name gives
// the descriptor. It takes the full-width parameter, so a large value is not cut down to something
// that looks like an atom. The result still belongs to m_blocks, and -1 means the message goes
// without a descriptor.
int PosixSimTransport::block_fd_for_atom(std::uintptr_t atom) const {
    if (atom < first_number || atom - first_number >= m_atoms.size()) {
        return -1;
    }
    const Atom& entry = m_atoms[atom - first_number];
    if (entry.count == 0) {
        return -1;
    }
    for (const auto& [handle, block] : m_blocks) {
        if (block.name == entry.name) {
            return block.fd;
        }
    }
    return -1;
}

SimSendOutcome PosixSimTransport::send_message(SimWindow window, SimMessage message,
                                               std::uintptr_t wparam, std::intptr_t lparam,
                                               std::chrono::milliseconds timeout) {
    // One deadline covers connecting and waiting for the answer: with a time-out of 500 ms, 200 ms
    // spent on a full backlog leave 300 ms for the answer.
    const Clock::time_point deadline = Clock::now() + timeout;
    if (window == 0 || window > m_windows.size() || message < first_number ||
        message - first_number >= m_messages.size()) {
        return {SimSendStatus::failed, 0};
    }
    bool timed_out = false;
    const int fd = connect_checked(m_directory, m_windows[window - 1], deadline, timed_out);
    if (fd < 0) {
        return {timed_out ? SimSendStatus::timed_out : SimSendStatus::failed, 0};
    }
    // The frame has 32 bits for the time-out, so a negative duration goes out as 0 and one that is
    // too long as the largest value.
    const auto timeout_ms = static_cast<std::uint32_t>(
        std::clamp<long long>(timeout.count(), 0, std::numeric_limits<std::uint32_t>::max()));
    const std::vector<std::uint8_t> frame =
        encode_request({m_messages[message - first_number], wparam, lparam, timeout_ms});
    SimSendOutcome outcome{SimSendStatus::failed, 0};
    if (send_request(fd, frame, block_fd_for_atom(wparam))) {
        outcome = receive_answer(fd, deadline);
    }
    close(fd);
    return outcome;
}

void PosixSimTransport::wait(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

} // namespace velquist::platform
