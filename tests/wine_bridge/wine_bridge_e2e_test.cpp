// SPDX-License-Identifier: GPL-3.0-or-later
// The native client over the POSIX transport, through tools/wine-bridge, against the Windows
// build of tools/fsuipc-sim running under Wine. Run by scripts/test-wine-bridge, which gives the
// Wine prefix (WINEPREFIX), an X display, and the stand-in's path (VELQUIST_WIN32_STAND_IN).
#include "platform/sim_transport_posix.h"
#include "platform/sim_transport_posix_access.h"
#include "platform/sim_transport_posix_frames.h"
#include "simlink/fsuipc_client.h"
#include "six_values.h"
#include "stand_in_faults.h"
#include "support/temp_folder.h"
#include "wine_chain.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velquist::simlink {
namespace {

using namespace std::chrono_literals;
using testing::QuickTransport;
using testing::read_six_values;
using testing::SixValues;
using testing::socket_becomes;
using testing::StandInProcess;

constexpr uid_t other_user = 65534;

// One bridge for the whole program, as a user runs it; the stand-in comes and goes under it.
class WineBridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<testing::TempFolder>();
        directory = (folder->path() / "run").string();
        if (testing::missing_wine_chain().empty()) {
            bridge = testing::start_bridge(directory);
        }
    }
    static void TearDownTestSuite() {
        // The bridge is null when the Wine chain was incomplete, and this still runs then.
        if (bridge) {
            bridge->stop(SIGTERM);
        }
        // The bridge goes before the folder, because its sockets lie inside it.
        bridge.reset();
        folder.reset();
    }
    void SetUp() override {
        // This has to come first: a fatal failure leaves SetUp() before the null bridge is used
        // below, and the test body is then not run.
        ASSERT_EQ(testing::missing_wine_chain(), "");
        ASSERT_TRUE(bridge->ready()) << bridge->output();
    }

    // The Windows stand-in under Wine, once the bridge serves its window's socket.
    static std::unique_ptr<StandInProcess> start_stand_in(const std::vector<std::string>& arguments,
                                                          const std::string& window_class) {
        auto stand_in = testing::start_win32_stand_in(arguments);
        // EXPECT is used because ASSERT cannot return from a function that gives back a value. A
        // failed start is therefore recorded, and the calling test carries on.
        EXPECT_TRUE(stand_in->ready()) << stand_in->output();
        EXPECT_TRUE(socket_becomes(socket_of(window_class), true)) << bridge->output();
        return stand_in;
    }
    // Kills it, as a crash would end it, and waits for the bridge to take the socket down.
    static void kill_stand_in(StandInProcess& stand_in, const std::string& window_class) {
        stand_in.stop(SIGKILL);
        // Without this wait, the next start_stand_in() could take the old socket for the new one
        // and go on too early.
        EXPECT_TRUE(socket_becomes(socket_of(window_class), false)) << bridge->output();
    }
    static std::string socket_of(const std::string& window_class) {
        return directory + "/" + window_class;
    }

    static inline std::unique_ptr<testing::TempFolder> folder;
    static inline std::string directory;
    static inline std::unique_ptr<StandInProcess> bridge;
    // Each test gets a new fixture object and so a new transport, while the static members above
    // stay. The directory is already set by then, as SetUpTestSuite() runs before the first
    // fixture is made.
    platform::PosixSimTransport transport{directory};
};

TEST_F(WineBridgeTest, FolderIsPrivateAndNoWindowMeansNoSimulator) {
    struct stat info {};
    ASSERT_EQ(lstat(directory.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(socket_of("FS98MAIN")));
    FsuipcClient client(transport);
    // It starts as the opposite of what is expected, so the check below passes only if the call
    // really set it.
    FsuipcResult result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(result, FsuipcResult::no_simulator);
}

TEST_F(WineBridgeTest, ClientReadsTheScriptedFlight) {
    const auto stand_in = start_stand_in({"--print"}, "FS98MAIN");
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(client.fsuipc_version(), 0x19980005);
    SixValues values;
    ASSERT_TRUE(read_six_values(client, values, result));
    client.fsuipc_close();

    // The flight starts taxiing east on the apron south-west of the airport.
    const double latitude = values.latitude * 90.0 / 10001750.0;
    EXPECT_NEAR(latitude, 47.4479, 0.02);
    EXPECT_LT(latitude, 47.4479);
    EXPECT_NEAR(values.longitude * 360.0 / 4294967296.0, -122.3103, 0.02);
    EXPECT_EQ(values.heading, 0x40000000);
    EXPECT_LE(values.wind_speed, 14);
    // The stand-in saw the requests the client put in its own block.
    EXPECT_NE(stand_in->output().find("exchange 1 (taxi): read 0x3304/4 0x19980005; read "
                                      "0x3308/4 0xFADE0006; write 0x330A/2;"),
              std::string::npos)
        << stand_in->output();
    kill_stand_in(*stand_in, "FS98MAIN");
}

TEST_F(WineBridgeTest, HeldStateComesThroughExactly) {
    const auto stand_in = start_stand_in(
        {"--hold", "47.46354,-122.30776,180", "--qnh", "1000", "--wind", "160/12"}, "FS98MAIN");
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    SixValues values;
    ASSERT_TRUE(read_six_values(client, values, result));
    EXPECT_NEAR(values.latitude * 90.0 / 10001750.0, 47.46354, 1e-5);
    EXPECT_NEAR(values.longitude * 360.0 / 4294967296.0, -122.30776, 1e-5);
    EXPECT_EQ(values.heading, static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(values.qnh, 16000);
    EXPECT_EQ(values.wind_speed, 12);
    kill_stand_in(*stand_in, "FS98MAIN");
}

TEST_F(WineBridgeTest, EachFaultOfTheStandInGivesItsCode) {
    for (const testing::StandInFault& fault : testing::stand_in_faults()) {
        SCOPED_TRACE(fault.name);
        // The window class decides which socket to wait for: a fault whose arguments contain
        // UIPCMAIN gets the socket of that name, the others FS98MAIN.
        const bool uipcmain = std::find(fault.arguments.begin(), fault.arguments.end(),
                                        "UIPCMAIN") != fault.arguments.end();
        const std::string window_class = uipcmain ? "UIPCMAIN" : "FS98MAIN";
        const auto stand_in = start_stand_in(fault.arguments, window_class);
        testing::expect_fault_code(transport, fault);
        kill_stand_in(*stand_in, window_class);
    }
}

TEST_F(WineBridgeTest, KilledStandInFailsTheSendAndTheBridgeServesItsSuccessor) {
    {
        const auto stand_in = start_stand_in({}, "FS98MAIN");
        QuickTransport quick(transport, 2000ms);
        FsuipcClient client(quick);
        FsuipcResult result = FsuipcResult::ok;
        ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
        // The kill comes after a successful open, so the client still believes it is connected
        // when it sends.
        kill_stand_in(*stand_in, "FS98MAIN");
        std::int32_t latitude = 0;
        ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &latitude, result));
        EXPECT_FALSE(client.fsuipc_process(result));
        EXPECT_EQ(result, FsuipcResult::send_failed);
    }
    // The same bridge process is still running here, and has to bring the socket back under the
    // same name for a new window.
    const auto again = start_stand_in({}, "FS98MAIN");
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    SixValues values;
    EXPECT_TRUE(read_six_values(client, values, result));
    client.fsuipc_close();
    kill_stand_in(*again, "FS98MAIN");
}

// A child process's exit status, waited for within a bound; -1 when it did not end normally.
int wait_for_child(pid_t child) {
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

TEST_F(WineBridgeTest, BridgeNeverServesAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "acting as another user needs root";
    }
    const auto stand_in = start_stand_in({}, "FS98MAIN");
    // Opened up as if by mistake, so that only the bridge's check of the peer stands in the way.
    ASSERT_EQ(chmod(directory.c_str(), 0711), 0);
    ASSERT_EQ(chmod(socket_of("FS98MAIN").c_str(), 0666), 0);
    const sockaddr_un address = platform::socket_address(socket_of("FS98MAIN"));
    const std::vector<std::uint8_t> frame = platform::encode_request({"FSASMLIB:IPC", 0, 0, 2000});

    // Exit status of the sender: 1 answered, 0 closed without an answer, 2 and up failed.
    struct Case {
        const char* name;
        bool as_other_user;
        int exit_status;
    };
    for (const Case& c : {Case{"this user", false, 1}, Case{"another user", true, 0}}) {
        SCOPED_TRACE(c.name);
        const pid_t child = fork();
        if (child == 0) {
            if (c.as_other_user && setuid(other_user) != 0) {
                _exit(2);
            }
            const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
            if (fd < 0 ||
                connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
                _exit(3);
            }
            // The bridge may close a refused connection before the request is even sent.
            if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(frame.size())) {
                _exit(errno == EPIPE || errno == ECONNRESET ? 0 : 4);
            }
            pollfd watch{fd, POLLIN, 0};
            if (poll(&watch, 1, 10000) != 1) {
                _exit(5);
            }
            std::array<char, 64> answer{};
            const ssize_t got = recv(fd, answer.data(), answer.size(), 0);
            const bool closed = got == 0 || (got < 0 && errno == ECONNRESET);
            _exit(got > 0 ? 1 : closed ? 0 : 6);
        }
        ASSERT_GT(child, 0);
        EXPECT_EQ(wait_for_child(child), c.exit_status);
    }
    ASSERT_EQ(chmod(directory.c_str(), 0700), 0);
    kill_stand_in(*stand_in, "FS98MAIN");
}

} // namespace
} // namespace velquist::simlink
