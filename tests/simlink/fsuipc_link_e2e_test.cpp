// SPDX-License-Identifier: GPL-3.0-or-later
// The client over the POSIX transport against tools/fsuipc-sim running as its own process.
#include "platform/sim_transport_posix.h"
#include "platform/sim_transport_posix_access.h"
#include "platform/sim_transport_posix_frames.h"
#include "simlink/fsuipc_client.h"
#include "support/flight_checks.h"
#include "support/idle_connections.h"
#include "support/six_values.h"
#include "support/socket_probe.h"
#include "support/stand_in_faults.h"
#include "support/stand_in_process.h"
#include "support/temp_folder.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velquist::simlink {
namespace {

using namespace std::chrono_literals;
using testing::QuickTransport;
using testing::read_six_values;
using testing::SixValues;
using testing::StandInProcess;

using testing::other_user;

class FsuipcLinkTest : public ::testing::Test {
protected:
    std::string socket_of(const char* window_class) const { return directory + "/" + window_class; }

    // The order of these members matters: the path is built from the folder and the transport from
    // the path.
    testing::TempFolder folder;
    std::string directory = (folder.path() / "run").string();
    platform::PosixSimTransport transport{directory};
};

TEST_F(FsuipcLinkTest, ClientReadsTheScriptedFlight) {
    StandInProcess stand_in(directory, {"--print"});
    ASSERT_TRUE(stand_in.ready());
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(client.fsuipc_version(), 0x19980005);
    EXPECT_EQ(client.simulator_version(), 6);
    SixValues values;
    ASSERT_TRUE(read_six_values(client, values, result));
    client.fsuipc_close();

    testing::expect_start_of_scripted_flight(values);

    // The output is read after the process has ended, so it is complete by then.
    EXPECT_EQ(stand_in.stop(SIGTERM), 0);
    const std::string printed = stand_in.output();
    EXPECT_NE(printed.find(testing::opening_exchange_printed), std::string::npos) << printed;
    // Matched just up to the value, so the test does not depend on the wind of that moment.
    EXPECT_NE(printed.find("exchange 7 (taxi): read 0x04D8/2 wind "), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(socket_of("FS98MAIN")));
}

TEST_F(FsuipcLinkTest, NoStandInMeansNoSimulator) {
    // Not even the folder exists here, and this too must count as a missing simulator.
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(result, FsuipcResult::no_simulator);
}

TEST_F(FsuipcLinkTest, EachFaultOfTheStandInGivesItsCode) {
    for (const testing::StandInFault& fault : testing::stand_in_faults()) {
        SCOPED_TRACE(fault.name);
        StandInProcess stand_in(directory, fault.arguments);
        ASSERT_TRUE(stand_in.ready());
        testing::expect_fault_code(transport, fault);
        EXPECT_EQ(stand_in.stop(SIGTERM), 0);
    }
}

TEST_F(FsuipcLinkTest, CrashedStandInFailsTheSendAndCanBeRestarted) {
    {
        // The opening is the first exchange and the read below the second, so the process ends
        // right after answering that read.
        StandInProcess stand_in(directory, {"--crash-after", "2"});
        ASSERT_TRUE(stand_in.ready());
        QuickTransport quick(transport);
        FsuipcClient client(quick);
        FsuipcResult result = FsuipcResult::ok;
        ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
        std::int32_t latitude = 0;
        ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &latitude, result));
        ASSERT_TRUE(client.fsuipc_process(result));
        // Status 3 marks the ordered crash, apart from 0 for a clean stop and 1 for a refused
        // start.
        EXPECT_EQ(stand_in.wait_for_exit(10s), 3);
        // The dead socket stays behind; sending to it is a system error on every try.
        EXPECT_TRUE(std::filesystem::exists(socket_of("FS98MAIN")));
        ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &latitude, result));
        EXPECT_FALSE(client.fsuipc_process(result));
        EXPECT_EQ(result, FsuipcResult::send_failed);
        // Two answered sends, one from the opening and one from the first read, then one failed
        // try with its ten retries.
        EXPECT_EQ(quick.asked_timeouts.size(), 2u + 11u);
    }
    // Starts in the same folder, where the dead socket still lies, so a leftover file must not
    // block a new start.
    StandInProcess again(directory, {});
    ASSERT_TRUE(again.ready());
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    EXPECT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
}

TEST_F(FsuipcLinkTest, StandInEndsCleanlyOnEachStopSignal) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        // The folder is shared by the three rounds, so each start also depends on the previous
        // stop having cleaned up.
        StandInProcess stand_in(directory, {});
        ASSERT_TRUE(stand_in.ready());
        EXPECT_EQ(stand_in.stop(signal_number), 0);
        EXPECT_FALSE(std::filesystem::exists(socket_of("FS98MAIN")));
    }
}

TEST_F(FsuipcLinkTest, SecondStandInOnTheSameClassIsRefused) {
    StandInProcess first(directory, {});
    ASSERT_TRUE(first.ready());
    StandInProcess second(directory, {});
    EXPECT_FALSE(second.ready());
    EXPECT_EQ(second.wait_for_exit(10s), 1);
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    // The refused process must not take the first one's socket with it when it ends.
    EXPECT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
}

// One process holding a hundred connections that never send keeps no one else out.
TEST_F(FsuipcLinkTest, IdleConnectionsLeaveTheStandInServingOthers) {
    StandInProcess stand_in(directory, {"--hold", "47.4479,-122.3103,270"});
    ASSERT_TRUE(stand_in.ready());
    testing::expect_served_past_idle_connections(transport, socket_of("FS98MAIN"));
}

// The checks that keep other users out, tried as root by acting as another user.
class OtherUserTest : public FsuipcLinkTest {
protected:
    // Changing owners and switching the user id need root. A skip raised during setup also keeps
    // the test body from running.
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "acting as another user needs root";
        }
    }
};

TEST_F(OtherUserTest, ClientRefusesASocketOrFolderNotPrivateToThisUser) {
    struct Case {
        const char* name;
        // Returns 0 on success, like the system calls it wraps, so a change that did not take
        // effect fails the test instead of passing for a refusal.
        std::function<int(const std::string& folder, const std::string& socket)> change;
    };
    const Case cases[] = {
        {"socket of another user",
         [](const auto&, const auto& socket) {
             return chown(socket.c_str(), other_user, other_user);
         }},
        {"folder of another user",
         [](const auto& dir, const auto&) {
             return chown(dir.c_str(), other_user, other_user);
         }},
        {"folder open to others",
         [](const auto& dir, const auto&) {
             return chmod(dir.c_str(), 0755);
         }},
        {"socket behind a link",
         [](const auto&, const auto& socket) {
             // Renaming keeps the owner and mode of the socket, so the link is the one thing left
             // for the client to object to.
             const std::string moved = socket + "-moved";
             return rename(socket.c_str(), moved.c_str()) | symlink(moved.c_str(), socket.c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            StandInProcess stand_in(directory, {});
            ASSERT_TRUE(stand_in.ready());
            FsuipcClient client(transport);
            FsuipcResult result = FsuipcResult::bad_answer;
            // Opening once before the change proves that the later refusal is caused by the
            // change.
            ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
            // Without this, the second opening would be refused as already open and not because of
            // the socket or folder.
            client.fsuipc_close();

            ASSERT_EQ(c.change(directory, socket_of("FS98MAIN")), 0);
            EXPECT_FALSE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
            EXPECT_EQ(result, FsuipcResult::no_simulator);
            EXPECT_EQ(stand_in.stop(SIGTERM), 0);
        }
        // Clears away the changed owner, mode or link, which would otherwise carry over into the
        // next case.
        std::filesystem::remove_all(directory);
    }
}

TEST_F(OtherUserTest, ClientRefusesAListenerOfAnotherUser) {
    ASSERT_TRUE(platform::make_private_directory(directory));
    const sockaddr_un address = platform::socket_address(socket_of("FS98MAIN"));
    // Lets the child report that it is listening, so the parent does not connect too early.
    std::array<int, 2> signal_pipe{};
    ASSERT_EQ(pipe(signal_pipe.data()), 0);
    // Bound by this user, so the socket file is this user's; listening as another, so the peer
    // at every connection is not.
    const pid_t child = fork();
    if (child == 0) {
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        // Binding comes before the change of user because the folder is closed to others.
        // Listening comes after it, since the peer identity seen by a connecting client is the one
        // recorded at that call.
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            setuid(other_user) != 0 || listen(fd, 4) != 0 || write(signal_pipe[1], "r", 1) != 1) {
            // Ends the child without running the exit handlers or flushing the output buffers it
            // inherited from the test process.
            _exit(1);
        }
        // Keeps the socket listening until the parent kills the child.
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    // With the parent's copy closed, a child that ends early closes the pipe, and the wait below
    // finishes at once instead of after ten seconds.
    close(signal_pipe[1]);
    pollfd watch{signal_pipe[0], POLLIN, 0};
    char byte = 0;
    const bool listening = poll(&watch, 1, 10000) == 1 && read(signal_pipe[0], &byte, 1) == 1;
    close(signal_pipe[0]);

    // Not a fatal check, because the child must still be killed and reaped at the end of the test.
    EXPECT_TRUE(listening);
    // The file itself passes the ownership check, so the refusal below has to come from the check
    // of the peer.
    EXPECT_TRUE(platform::own_socket(socket_of("FS98MAIN")));
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(result, FsuipcResult::no_simulator);
    kill(child, SIGKILL);
    // Collects the killed child so that it does not remain as a zombie.
    waitpid(child, nullptr, 0);
}

TEST_F(OtherUserTest, StandInNeverServesAnotherUser) {
    StandInProcess stand_in(directory, {});
    ASSERT_TRUE(stand_in.ready());
    // Opened up as if by mistake, so that only the check of the peer stands in the way.
    ASSERT_EQ(chmod(directory.c_str(), 0711), 0);
    // Connecting to a Unix socket needs write permission on it and search permission on its
    // folder, and other users now have both.
    ASSERT_EQ(chmod(socket_of("FS98MAIN").c_str(), 0666), 0);
    // The same probe run as this user must be answered. Otherwise a closed connection for the
    // other user would prove nothing.
    EXPECT_EQ(testing::probe_socket_as(socket_of("FS98MAIN"), geteuid()),
              testing::ProbeSeen::answered);
    EXPECT_EQ(testing::probe_socket_as(socket_of("FS98MAIN"), other_user),
              testing::ProbeSeen::closed);
    EXPECT_EQ(stand_in.stop(SIGTERM), 0);
}

TEST_F(OtherUserTest, StandInRefusesAFolderOfAnotherUser) {
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    ASSERT_EQ(chown(directory.c_str(), other_user, other_user), 0);
    StandInProcess stand_in(directory, {});
    EXPECT_FALSE(stand_in.ready());
    EXPECT_EQ(stand_in.wait_for_exit(10s), 1);
}

} // namespace
} // namespace velquist::simlink
