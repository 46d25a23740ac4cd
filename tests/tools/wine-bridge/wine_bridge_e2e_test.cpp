// SPDX-License-Identifier: GPL-3.0-or-later
// The native client over the POSIX transport, through tools/wine-bridge, against the Windows
// build of tools/fsuipc-sim running under Wine. Run by scripts/test-wine-bridge, which gives the
// Wine prefix (WINEPREFIX), an X display, and the stand-in's path (VELQUIST_WIN32_STAND_IN).
#include "platform/sim_transport_posix.h"
#include "simlink/fsuipc_client.h"
#include "support/flight_checks.h"
#include "support/idle_connections.h"
#include "support/six_values.h"
#include "support/socket_probe.h"
#include "support/stand_in_faults.h"
#include "support/temp_folder.h"
#include "wine_chain.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace velquist::simlink {
namespace {

using namespace std::chrono_literals;
using testing::QuickTransport;
using testing::read_six_values;
using testing::SixValues;
using testing::socket_becomes;
using testing::StandInProcess;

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
        if (bridge) {
            bridge->stop(SIGTERM);
        }
        bridge.reset();
        folder.reset();
    }
    void SetUp() override {
        ASSERT_EQ(testing::missing_wine_chain(), "");
        ASSERT_TRUE(bridge->ready()) << bridge->output();
    }

    // The Windows stand-in under Wine, once the bridge serves its window's socket.
    static std::unique_ptr<StandInProcess> start_stand_in(const std::vector<std::string>& arguments,
                                                          const std::string& window_class) {
        auto stand_in = testing::start_win32_stand_in(arguments);
        EXPECT_TRUE(stand_in->ready()) << stand_in->output();
        EXPECT_TRUE(socket_becomes(socket_of(window_class), true)) << bridge->output();
        return stand_in;
    }
    // Kills it, as a crash would end it, and waits for the bridge to take the socket down.
    static void kill_stand_in(StandInProcess& stand_in, const std::string& window_class) {
        stand_in.stop(SIGKILL);
        EXPECT_TRUE(socket_becomes(socket_of(window_class), false)) << bridge->output();
    }
    static std::string socket_of(const std::string& window_class) {
        return directory + "/" + window_class;
    }

    static inline std::unique_ptr<testing::TempFolder> folder;
    static inline std::string directory;
    static inline std::unique_ptr<StandInProcess> bridge;
    platform::PosixSimTransport transport{directory};
};

TEST_F(WineBridgeTest, FolderIsPrivateAndNoWindowMeansNoSimulator) {
    struct stat info {};
    ASSERT_EQ(lstat(directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(socket_of("FS98MAIN")));
    FsuipcClient client(transport);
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

    testing::expect_start_of_scripted_flight(values);
    // The stand-in saw the requests the client put in its own block.
    EXPECT_NE(stand_in->output().find(testing::opening_exchange_printed), std::string::npos)
        << stand_in->output();
    kill_stand_in(*stand_in, "FS98MAIN");
}

TEST_F(WineBridgeTest, HeldStateComesThroughExactly) {
    const auto stand_in = start_stand_in(testing::held_arguments(), "FS98MAIN");
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    SixValues values;
    ASSERT_TRUE(read_six_values(client, values, result));
    testing::expect_held_values(values);
    kill_stand_in(*stand_in, "FS98MAIN");
}

TEST_F(WineBridgeTest, EachFaultOfTheStandInGivesItsCode) {
    for (const testing::StandInFault& fault : testing::stand_in_faults()) {
        SCOPED_TRACE(fault.name);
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
        kill_stand_in(*stand_in, "FS98MAIN");
        std::int32_t latitude = 0;
        ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &latitude, result));
        EXPECT_FALSE(client.fsuipc_process(result));
        EXPECT_EQ(result, FsuipcResult::send_failed);
    }
    const auto again = start_stand_in({}, "FS98MAIN");
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    SixValues values;
    EXPECT_TRUE(read_six_values(client, values, result));
    client.fsuipc_close();
    kill_stand_in(*again, "FS98MAIN");
}

// A simulator that hangs costs its sender the time-out and nothing more: the bridge takes the
// next message, and once the simulator goes on it is answered again.
TEST_F(WineBridgeTest, AHungStandInLeavesTheBridgeServing) {
    const auto stand_in = start_stand_in(testing::held_arguments(), "FS98MAIN");
    // The bridge waits for the window as long as the sender waits, which this sender shortens.
    QuickTransport quick(transport, 500ms);
    FsuipcClient client(quick);
    FsuipcResult result = FsuipcResult::ok;
    ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    ASSERT_EQ(kill(stand_in->pid(), SIGSTOP), 0);
    SixValues values;
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_FALSE(read_six_values(client, values, result));
    EXPECT_EQ(result, FsuipcResult::timed_out);
    // Eleven tries of 0.5 s, and no more.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 10s);
    client.fsuipc_close();
    ASSERT_EQ(kill(stand_in->pid(), SIGCONT), 0);
    FsuipcClient again(transport);
    ASSERT_TRUE(again.fsuipc_open(FsuipcSimulator::Fs2002, result)) << bridge->output();
    EXPECT_TRUE(read_six_values(again, values, result));
    testing::expect_held_values(values);
    again.fsuipc_close();
    kill_stand_in(*stand_in, "FS98MAIN");
}

// One process holding a hundred connections that never send keeps no one else out.
TEST_F(WineBridgeTest, IdleConnectionsLeaveTheBridgeServingOthers) {
    const auto stand_in = start_stand_in(testing::held_arguments(), "FS98MAIN");
    testing::expect_served_past_idle_connections(transport, socket_of("FS98MAIN"));
    kill_stand_in(*stand_in, "FS98MAIN");
}

TEST_F(WineBridgeTest, BridgeNeverServesAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "acting as another user needs root";
    }
    const auto stand_in = start_stand_in({}, "FS98MAIN");
    // Opened up as if by mistake, so that only the bridge's check of the peer stands in the way.
    ASSERT_EQ(chmod(directory.c_str(), 0711), 0);
    ASSERT_EQ(chmod(socket_of("FS98MAIN").c_str(), 0666), 0);
    EXPECT_EQ(testing::probe_socket_as(socket_of("FS98MAIN"), geteuid()),
              testing::ProbeSeen::answered);
    EXPECT_EQ(testing::probe_socket_as(socket_of("FS98MAIN"), testing::other_user),
              testing::ProbeSeen::closed);
    ASSERT_EQ(chmod(directory.c_str(), 0700), 0);
    kill_stand_in(*stand_in, "FS98MAIN");
}

} // namespace
} // namespace velquist::simlink
