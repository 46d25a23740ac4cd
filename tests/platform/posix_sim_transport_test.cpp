// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX transport and its simulator-side window in one process, the window served by a
// thread.
#include "platform/sim_transport_posix.h"
#include "platform/sim_transport_posix_access.h"
#include "platform/sim_transport_posix_frames.h"
#include "sim_window/sim_window_posix.h"
#include "support/socket_probe.h"
#include "support/temp_folder.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velquist::platform {
namespace {

using fsuipc_sim::PosixSimWindow;
using fsuipc_sim::SimHandler;
using fsuipc_sim::SimIncoming;

using namespace std::chrono_literals;

// Checks the message exchange between a client and a simulator window from the bottom up: the byte
// frames, the rules for folders and socket paths, the transport's names and blocks, and last whole
// messages. For most of these a ServedWindow runs a PosixSimWindow on its own thread and passes
// each request to the test's handler, while the test thread finds the window and sends to it. The
// window has to be open before find_window() can succeed. The two threads share the stop flag and
// the record of requests, and a block's memory is shared between client and window.
TEST(SimFrames, RequestAndAnswerSurviveTheTrip) {
    const SimRequestFrame request{"FSASMLIB:IPC", 0xC000, -5, 2000};
    const std::optional<SimRequestFrame> back = decode_request(encode_request(request));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->message_name, "FSASMLIB:IPC");
    EXPECT_EQ(back->wparam, 0xC000u);
    EXPECT_EQ(back->lparam, -5);
    EXPECT_EQ(back->timeout_ms, 2000u);
    // The value fills all 64 bits, so an answer cut to 32 on the way would not compare equal.
    EXPECT_EQ(decode_answer(encode_answer(0x123456789ABCDEF0u)), 0x123456789ABCDEF0u);
}

TEST(SimFrames, AnythingButOneWholeFrameIsRefused) {
    const std::vector<std::uint8_t> request = encode_request({"FSASMLIB:IPC", 1, 0});
    const std::vector<std::uint8_t> answer = encode_answer(1);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool as_request;
    };
    // Takes the bytes by value, so a change is made to a copy and the request and answer stay
    // whole for the other cases.
    const auto with = [](std::vector<std::uint8_t> bytes, auto change) {
        change(bytes);
        return bytes;
    };
    const Case cases[] = {
        {"empty request", {}, true},
        {"request cut short", {request.begin(), request.end() - 1}, true},
        {"request with a byte more", with(request, [](auto& b) { b.push_back(0); }), true},
        {"answer as request", answer, true},
        {"name length past the end", with(request, [](auto& b) { b[4] = 0xFF; }), true},
        {"name over 255 bytes",
         [] {
             // Bytes 4 and 5 hold the name's length, low byte first: 0 and 1 make 256, one over
             // the limit. The frame is then filled up to 6 + 256 + 20 bytes, so that it is not
             // refused for being too short for its name.
             std::vector<std::uint8_t> b{1, 0, 0, 0, 0, 1};
             b.resize(6 + 256 + 20, 'A');
             return b;
         }(),
         true},
        {"empty answer", {}, false},
        {"answer cut short", {answer.begin(), answer.end() - 1}, false},
        {"answer with a byte more", with(answer, [](auto& b) { b.push_back(0); }), false},
        {"request as answer", request, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.as_request) {
            EXPECT_FALSE(decode_request(c.bytes));
        } else {
            EXPECT_FALSE(decode_answer(c.bytes));
        }
    }
}

TEST(SimAccess, OnlyAPrivateRealFolderOfThisUserIsAccepted) {
    testing::TempFolder folder;
    const std::string base = folder.str();
    struct Case {
        const char* name;
        mode_t mode;
        bool link;
        bool ok;
    };
    // A single bit for the group or for others is enough to be refused: 0710 and 0704 each add one
    // to 0700.
    const Case cases[] = {
        {"0700", 0700, false, true},
        {"group may enter", 0710, false, false},
        {"others may read", 0704, false, false},
        {"link to a private folder", 0700, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string real = base + "/" + c.name + "-real";
        ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
        // The mode given to mkdir() is reduced by the process's umask, while chmod() sets exactly
        // the bits the case asks for.
        ASSERT_EQ(chmod(real.c_str(), c.mode), 0);
        std::string checked = real;
        if (c.link) {
            // The target would pass if it were checked by its own path, so the refusal has to come
            // from the link. A check that followed links, as stat() does, would miss it.
            checked = base + "/" + c.name;
            ASSERT_EQ(symlink(real.c_str(), checked.c_str()), 0);
        }
        EXPECT_EQ(private_directory_ok(checked), c.ok);
    }
    EXPECT_FALSE(private_directory_ok(base + "/missing"));
    folder.write("plain-file", "x");
    EXPECT_FALSE(private_directory_ok(base + "/plain-file"));
    EXPECT_FALSE(own_socket(base + "/plain-file"));

    const std::string made = base + "/made";
    ASSERT_TRUE(make_private_directory(made));
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Asking again for a folder that is already there and private counts as success, so client and
    // window can both ask without agreeing on who comes first.
    EXPECT_TRUE(make_private_directory(made));
    // Only the last component is made; a missing parent is a failure.
    EXPECT_FALSE(make_private_directory(base + "/no/parent"));
}

TEST(SimAccess, SocketPathsComeOnlyFromPlainClassNames) {
    EXPECT_EQ(sim_socket_path("/run/x", "FS98MAIN"), "/run/x/FS98MAIN");
    EXPECT_EQ(sim_socket_path("/run/x", "ui_2"), "/run/x/ui_2");
    // Besides names that would lead out of the folder, a blank and a trailing line break are
    // refused, as is the empty name, which would give the folder itself.
    for (const char* name : {"", "..", "../FS98MAIN", "a/b", "FS98 MAIN", "FS98MAIN\n"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(sim_socket_path("/run/x", name));
    }
    // Too long in two ways: a class name of 65 characters in a short folder, and a good name in a
    // long one. The second path has 100 + 1 + 8 = 109 characters, more than the 108 bytes Linux
    // has for a socket address's path.
    EXPECT_FALSE(sim_socket_path("/run/x", std::string(65, 'A')));
    EXPECT_FALSE(sim_socket_path(std::string(100, 'd'), "FS98MAIN"));
}

TEST(PosixSimTransport, NumbersNamesAsWindowsDoes) {
    testing::TempFolder folder;
    PosixSimTransport transport(folder.str());
    const SimMessage message = transport.register_message("FSASMLIB:IPC");
    // Windows gives registered messages and string atoms numbers from 0xC000 up, and the transport
    // keeps to that range.
    EXPECT_GE(message, 0xC000u);
    EXPECT_EQ(transport.register_message("FSASMLIB:IPC"), message);
    EXPECT_NE(transport.register_message("other"), message);
    EXPECT_EQ(transport.register_message(""), 0u);
    // One character more than the 255 a request frame can carry as a name.
    EXPECT_EQ(transport.register_message(std::string(256, 'm')), 0u);

    // An atom lives while it has been added more often than deleted.
    const SimAtom atom = transport.add_atom("FSASMLIB:IPC:1:1");
    EXPECT_GE(atom, 0xC000u);
    EXPECT_EQ(transport.add_atom("FSASMLIB:IPC:1:1"), atom);
    transport.delete_atom(atom);
    // The count goes 1, 2, then 1 after the delete, so the atom still lives and this add finds the
    // same number. The two deletes that follow bring it from 2 to 0.
    EXPECT_EQ(transport.add_atom("FSASMLIB:IPC:1:1"), atom);
    transport.delete_atom(atom);
    transport.delete_atom(atom);
    EXPECT_EQ(transport.add_atom(""), 0u);
    // Neither number was handed out here; deleting them must simply return.
    transport.delete_atom(0);
    transport.delete_atom(0xFFFF);
}

TEST(PosixSimTransport, BlockOfATakenNameIsReportedAndSharesTheMemory) {
    testing::TempFolder folder;
    PosixSimTransport transport(folder.str());
    const SimBlockCreation first = transport.create_block("FSASMLIB:IPC:1:1", 32768);
    ASSERT_NE(first.handle, 0u);
    EXPECT_FALSE(first.already_existed);
    // Taking a name again is no error: the caller gets a second handle to the same memory and a
    // flag, and has to close both handles.
    const SimBlockCreation second = transport.create_block("FSASMLIB:IPC:1:1", 32768);
    ASSERT_NE(second.handle, 0u);
    EXPECT_TRUE(second.already_existed);

    std::uint8_t* one = transport.map_block(first.handle);
    std::uint8_t* two = transport.map_block(second.handle);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // The last byte of the block, which shows that both views cover its full 32768 bytes.
    one[32767] = 0x42;
    EXPECT_EQ(two[32767], 0x42);
    transport.unmap_block(two);
    transport.close_block(second.handle);

    // A closed handle can no longer be mapped, even though the first one still keeps the block
    // alive.
    EXPECT_EQ(transport.map_block(second.handle), nullptr);
    EXPECT_EQ(transport.create_block("", 32768).handle, 0u);
    transport.unmap_block(one);
    transport.close_block(first.handle);
    // Both handles are closed by now, so the name is free and this makes a new block.
    EXPECT_FALSE(transport.create_block("FSASMLIB:IPC:1:1", 32768).already_existed);
}

// A simulator window served by a thread; what its handler saw is kept for the test.
class ServedWindow {
public:
    ServedWindow(const std::string& directory, SimHandler handler,
                 std::chrono::milliseconds idle_limit = PosixSimWindow::default_idle_limit) {
        std::string error;
        m_window = PosixSimWindow::open(directory, "FS98MAIN", 32768, error, idle_limit);
        if (m_window) {
            // The thread starts only for a window that opened. The lambda copies the handler,
            // because the constructor's parameter is gone long before the thread ends.
            m_thread = std::thread([this, handler] {
                const SimHandler recording = [&](const SimIncoming& incoming) {
                    {
                        // The lock covers the record alone and is released before the handler
                        // runs, so a slow handler does not block seen(). Recording first also
                        // means that a request whose answer has arrived is sure to be in the list.
                        const std::lock_guard lock(m_mutex);
                        m_seen.push_back({incoming.message_name, incoming.wparam, incoming.lparam,
                                          !incoming.block.empty(), incoming.timeout});
                    }
                    return handler(incoming);
                };
                // Serving goes in short rounds so that the loop keeps coming back to the stop
                // flag; one endless call would leave close() waiting in join().
                while (!m_stop) {
                    m_window->serve(10ms, recording, nullptr);
                }
            });
        }
    }
    ~ServedWindow() { close(); }
    ServedWindow(const ServedWindow&) = delete;
    ServedWindow& operator=(const ServedWindow&) = delete;

    bool open() const { return m_window != nullptr; }
    // The order matters: the thread uses the window until it has been joined, so the window is
    // destroyed last. A second call finds nothing to join and an empty pointer, which lets a test
    // close early and the destructor call this again.
    void close() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        m_window.reset();
    }
    struct Seen {
        std::string message_name;
        std::uint64_t wparam;
        std::int64_t lparam;
        bool had_block;
        std::chrono::milliseconds timeout;
    };
    // Returns a copy made under the lock, since the serving thread may still be adding entries.
    std::vector<Seen> seen() {
        const std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    std::unique_ptr<PosixSimWindow> m_window;
    // Started in the constructor's body, when the flag, mutex and list declared below are already
    // initialised.
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

class PosixSimExchangeTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    // Members are initialised in the order of declaration: this needs the folder's path, and the
    // transport needs this. The folder is destroyed last, after the transport that works inside
    // it.
    std::string directory = (folder.path() / "run").string();
    PosixSimTransport transport{directory};
};

TEST_F(PosixSimExchangeTest, MessageCarriesItsParametersAndTheSharedBlock) {
    // The simulator side reads what the client put in the block and answers through it.
    ServedWindow window(directory, [](const SimIncoming& incoming) -> std::optional<std::uint64_t> {
        if (incoming.block.empty()) {
            return 0;
        }
        incoming.block[1] = static_cast<std::uint8_t>(incoming.block[0] + 1);
        return 0x1234567890u;
    });
    ASSERT_TRUE(window.open());
    const SimWindow found = transport.find_window("FS98MAIN");
    ASSERT_NE(found, 0u);
    EXPECT_EQ(transport.find_window("UIPCMAIN"), 0u);
    const SimMessage message = transport.register_message("FSASMLIB:IPC");
    const SimAtom atom = transport.add_atom("FSASMLIB:IPC:9:1");
    // Named like the atom, and that is the link between them: the message carries only the atom,
    // and the transport uses it to find the block to send along.
    const SimBlock block = transport.create_block("FSASMLIB:IPC:9:1", 32768).handle;
    std::uint8_t* view = transport.map_block(block);
    ASSERT_NE(view, nullptr);
    // The handler reads 41 from index 0 and writes 41 + 1 = 42 to index 1, which this view then
    // shows.
    view[0] = 41;

    const SimSendOutcome outcome = transport.send_message(found, message, atom, -7, 2000ms);
    EXPECT_EQ(outcome.status, SimSendStatus::answered);
    EXPECT_EQ(outcome.answer, 0x1234567890u);
    EXPECT_EQ(view[1], 42);

    // Without a block behind the atom nothing is sent along.
    const SimSendOutcome bare = transport.send_message(found, message, 0xC999, 0, 1500ms);
    EXPECT_EQ(bare.status, SimSendStatus::answered);
    EXPECT_EQ(bare.answer, 0u);

    const std::vector<ServedWindow::Seen> seen = window.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message_name, "FSASMLIB:IPC");
    EXPECT_EQ(seen[0].wparam, atom);
    EXPECT_EQ(seen[0].lparam, -7);
    EXPECT_TRUE(seen[0].had_block);
    EXPECT_FALSE(seen[1].had_block);
    // The time-out goes along, for a window that passes the message on.
    EXPECT_EQ(seen[0].timeout, 2000ms);
    EXPECT_EQ(seen[1].timeout, 1500ms);
    transport.unmap_block(view);
    transport.close_block(block);
}

TEST_F(PosixSimExchangeTest, HeldMessageTimesOutAndAGoneWindowFails) {
    // An empty result means that the handler gives no answer, so the client waits until its time
    // is up.
    ServedWindow window(directory,
                        [](const SimIncoming&) -> std::optional<std::uint64_t> { return {}; });
    ASSERT_TRUE(window.open());
    const SimWindow found = transport.find_window("FS98MAIN");
    ASSERT_NE(found, 0u);
    const SimMessage message = transport.register_message("FSASMLIB:IPC");
    EXPECT_EQ(transport.send_message(found, message, 0, 0, 50ms).status, SimSendStatus::timed_out);

    window.close();
    EXPECT_FALSE(std::filesystem::exists(directory + "/FS98MAIN"));
    // The number found earlier outlives its window. Sending to it counts as failed and not as
    // timed out, which lets a caller tell a closed window from a slow one.
    EXPECT_EQ(transport.send_message(found, message, 0, 0, 50ms).status, SimSendStatus::failed);
    EXPECT_EQ(transport.send_message(0, message, 0, 0, 50ms).status, SimSendStatus::failed);
    EXPECT_EQ(transport.send_message(found, 0, 0, 0, 50ms).status, SimSendStatus::failed);
}

// A window that has stopped taking its messages: found while its backlog had room, then every
// further connection waits in vain, as a message to a hung window does.
TEST_F(PosixSimExchangeTest, StalledWindowWithAFullBacklogTimesOut) {
    ASSERT_TRUE(make_private_directory(directory));
    const sockaddr_un address = socket_address(directory + "/FS98MAIN");
    const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // Nothing accepts connections from this socket. A backlog of 0 still lets Linux queue a
    // connection, enough to be found, and fills up soon after.
    ASSERT_EQ(listen(listener, 0), 0);
    const SimWindow found = transport.find_window("FS98MAIN");
    ASSERT_NE(found, 0u);

    std::vector<int> waiting;
    bool full = false;
    for (int i = 0; i < 64 && !full; ++i) {
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        // On a non-blocking Unix socket a full backlog shows at once as EAGAIN, where a blocking
        // connect() would wait. The limit of 64 attempts only keeps the loop finite.
        full = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 &&
               errno == EAGAIN;
        waiting.push_back(fd);
    }
    ASSERT_TRUE(full);

    const SimMessage message = transport.register_message("FSASMLIB:IPC");
    EXPECT_EQ(transport.send_message(found, message, 0, 0, 50ms).status, SimSendStatus::timed_out);
    for (const int fd : waiting) {
        ::close(fd);
    }
    ::close(listener);
}

// Sends a request frame with `fd` attached from a connection of its own; true when an answer
// came back.
bool raw_send(const std::string& path, const std::vector<std::uint8_t>& frame, int fd) {
    const int connection = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socket_address(path);
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(connection);
        return false;
    }
    // An iovec has no const form, but sendmsg() only reads from it, so the frame is not changed
    // through the cast.
    iovec part{const_cast<std::uint8_t*>(frame.data()), frame.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Aligned because the buffer is accessed as a cmsghdr. CMSG_SPACE counts the padding after the
    // descriptor, while cmsg_len below takes CMSG_LEN, which leaves it out.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))]{};
    // A negative descriptor sends the frame alone, with the control fields left at zero.
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
    }
    // Without MSG_NOSIGNAL a connection the window has already closed would raise SIGPIPE and end
    // the test program.
    sendmsg(connection, &message, MSG_NOSIGNAL);
    pollfd watch{connection, POLLIN, 0};
    char answer[64];
    // poll() also reports a connection closed by the other side, and recv() then returns 0, so
    // only received bytes count as an answer.
    const bool answered = poll(&watch, 1, 5000) == 1 && recv(connection, answer, 64, 0) > 0;
    ::close(connection);
    return answered;
}

// A hundred connections that never send, more than the window keeps: a real message still gets
// through at once, and each idle one is closed once it has been idle for the limit.
TEST_F(PosixSimExchangeTest, IdleConnectionsKeepNoMessageOutAndAreClosed) {
    ServedWindow window(
        directory, [](const SimIncoming&) -> std::optional<std::uint64_t> { return 1; }, 500ms);
    ASSERT_TRUE(window.open());
    std::vector<int> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(testing::idle_connection(directory + "/FS98MAIN"));
    }
    const SimWindow found = transport.find_window("FS98MAIN");
    const SimMessage message = transport.register_message("FSASMLIB:IPC");
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(transport.send_message(found, message, 0, 0, 2000ms).status, SimSendStatus::answered);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    // The hundred others have been idle for an unknown part of their 500 ms. This one starts now,
    // so it can show both sides of the limit: still open after 200 ms, closed within the 2 s that
    // follow.
    const int last_idle = testing::idle_connection(directory + "/FS98MAIN");
    EXPECT_FALSE(testing::closed_by_peer(last_idle, 200ms)) << "not before its limit";
    EXPECT_TRUE(testing::closed_by_peer(last_idle, 2000ms));
    for (const int fd : idle) {
        EXPECT_TRUE(testing::closed_by_peer(fd, 2000ms));
        ::close(fd);
    }
    ::close(last_idle);
}

TEST_F(PosixSimExchangeTest, WindowTakesOnlySealedBlocksAndWholeFrames) {
    ServedWindow window(directory, [](const SimIncoming& incoming) -> std::optional<std::uint64_t> {
        return incoming.block.empty() ? 0 : 1;
    });
    ASSERT_TRUE(window.open());
    const std::string path = directory + "/FS98MAIN";
    const std::vector<std::uint8_t> frame = encode_request({"FSASMLIB:IPC", 1, 0});

    // A block that could shrink under the mapping, and one too small, are not mapped.
    const int unsealed = memfd_create("unsealed", MFD_CLOEXEC);
    // The size is the right one, so only the missing seals speak against this block.
    ASSERT_EQ(ftruncate(unsealed, 32768), 0);
    const int small = memfd_create("small", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    ASSERT_EQ(ftruncate(small, 4096), 0);
    // Sealed against shrinking and growing, but 4096 bytes long where the window expects 32768.
    // Seals can be added only because the descriptor was made with MFD_ALLOW_SEALING.
    ASSERT_EQ(fcntl(small, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW), 0);
    // A refused block does not cost the message its answer: the handler runs and sees an empty
    // block, just as for the request sent without a descriptor.
    EXPECT_TRUE(raw_send(path, frame, unsealed));
    EXPECT_TRUE(raw_send(path, frame, small));
    EXPECT_TRUE(raw_send(path, frame, -1));
    // A frame that is not one whole request gets no answer at all.
    EXPECT_FALSE(raw_send(path, {frame.begin(), frame.end() - 1}, -1));
    // Longer than any request can be: 6 + 255 + 20 = 281 bytes with the longest name.
    EXPECT_FALSE(raw_send(path, std::vector<std::uint8_t>(600, 1), -1));
    ::close(unsealed);
    ::close(small);

    const std::vector<ServedWindow::Seen> seen = window.seen();
    // The three answered requests; the two malformed frames did not reach the handler.
    ASSERT_EQ(seen.size(), 3u);
    for (const ServedWindow::Seen& s : seen) {
        EXPECT_FALSE(s.had_block);
    }
}

TEST_F(PosixSimExchangeTest, WindowRefusesAForeignSocketAndALiveOne) {
    ServedWindow first(directory,
                       [](const SimIncoming&) { return std::optional<std::uint64_t>(1); });
    ASSERT_TRUE(first.open());
    std::string error;
    // A second window must not take over the path while the first is serving there, or clients
    // would be split between the two.
    EXPECT_FALSE(PosixSimWindow::open(directory, "FS98MAIN", 32768, error));
    EXPECT_NE(error.find("already serves"), std::string::npos) << error;
    first.close();

    folder.write("run/FS98MAIN", "not a socket");
    EXPECT_FALSE(PosixSimWindow::open(directory, "FS98MAIN", 32768, error));
    EXPECT_NE(error.find("not a socket"), std::string::npos) << error;
    // The file has the socket's name but was not made by a window, so it must be left in place and
    // not cleared away to make room.
    EXPECT_TRUE(folder.exists("run/FS98MAIN"));
}

} // namespace
} // namespace velquist::platform
