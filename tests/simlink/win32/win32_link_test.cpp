// SPDX-License-Identifier: GPL-3.0-or-later
// The client over the Win32 transport against tools/fsuipc-sim's Windows build running as its own
// process: real window messages, a real global atom and a real file mapping.
#include "platform/sim_transport_win32.h"
#include "simlink/fsuipc_client.h"
#include "support/flight_checks.h"
#include "support/quick_transport.h"
#include "support/six_values.h"
#include "support/stand_in_faults.h"
#include "support/temp_folder.h"
#include "win32_stand_in.h"

#include <aclapi.h>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <tuple>
#include <windows.h>

namespace velquist::simlink {
namespace {

using namespace std::chrono_literals;
using testing::QuickTransport;
using testing::read_six_values;
using testing::SixValues;
using testing::Win32StandIn;

class Win32LinkTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    platform::Win32SimTransport transport;
};

TEST_F(Win32LinkTest, ClientReadsTheScriptedFlight) {
    Win32StandIn stand_in(folder.path(), {"--print"});
    ASSERT_TRUE(stand_in.ready()) << stand_in.output();
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(client.fsuipc_version(), 0x19980005);
    EXPECT_EQ(client.simulator_version(), 6);
    SixValues values;
    ASSERT_TRUE(read_six_values(client, values, result));
    client.fsuipc_close();

    testing::expect_start_of_scripted_flight(values);

    // Stopping comes before reading the output: the process has then ended and its text is
    // complete.
    EXPECT_EQ(stand_in.stop(), 0u);
    const std::string printed = stand_in.output();
    EXPECT_NE(printed.find(testing::opening_exchange_printed), std::string::npos) << printed;
    // The opening takes one exchange and the six values one each, so the wind speed, read last, is
    // number 7. The search text ends before the value, which is checked above.
    EXPECT_NE(printed.find("exchange 7 (taxi): read 0x04D8/2 wind "), std::string::npos) << printed;
    EXPECT_EQ(FindWindowA("FS98MAIN", nullptr), nullptr);
}

TEST_F(Win32LinkTest, HeldStateIsServed) {
    Win32StandIn stand_in(folder.path(), testing::held_arguments());
    ASSERT_TRUE(stand_in.ready()) << stand_in.output();
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    SixValues values;
    ASSERT_TRUE(read_six_values(client, values, result));
    client.fsuipc_close();
    testing::expect_held_values(values);
    EXPECT_EQ(stand_in.stop(), 0u);
}

TEST_F(Win32LinkTest, NoStandInMeansNoSimulator) {
    ASSERT_EQ(FindWindowA("FS98MAIN", nullptr), nullptr);
    ASSERT_EQ(FindWindowA("UIPCMAIN", nullptr), nullptr);
    FsuipcClient client(transport);
    // Starts as ok so that the code checked below must have been written by the failed open.
    FsuipcResult result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(result, FsuipcResult::no_simulator);
}

TEST_F(Win32LinkTest, EachFaultOfTheStandInGivesItsCode) {
    // Each fault gets its own process, which ends within the round because the next one needs the
    // same window class.
    for (const testing::StandInFault& fault : testing::stand_in_faults()) {
        SCOPED_TRACE(fault.name);
        Win32StandIn stand_in(folder.path(), fault.arguments);
        ASSERT_TRUE(stand_in.ready()) << stand_in.output();
        testing::expect_fault_code(transport, fault);
        EXPECT_EQ(stand_in.stop(), 0u);
    }
}

TEST_F(Win32LinkTest, CrashedStandInFailsTheSendAndCanBeRestarted) {
    {
        Win32StandIn stand_in(folder.path(), {"--crash-after", "2"});
        ASSERT_TRUE(stand_in.ready()) << stand_in.output();
        // Records the time-out of each send on its way to the real transport, which gives the
        // number of tries counted below.
        QuickTransport quick(transport);
        FsuipcClient client(quick);
        FsuipcResult result = FsuipcResult::ok;
        ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
        std::int32_t latitude = 0;
        ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &latitude, result));
        ASSERT_TRUE(client.fsuipc_process(result));
        EXPECT_EQ(stand_in.wait_for_exit(10s), 3u);
        // The window went with its process; sending to it is a system error on every try.
        ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &latitude, result));
        EXPECT_FALSE(client.fsuipc_process(result));
        EXPECT_EQ(result, FsuipcResult::send_failed);
        // One send for the opening, one for the first latitude and eleven tries for the failed
        // exchange: 13 in all.
        EXPECT_EQ(quick.asked_timeouts.size(), 2u + 11u);
    }
    Win32StandIn again(folder.path(), {});
    ASSERT_TRUE(again.ready()) << again.output();
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    EXPECT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    client.fsuipc_close();
    EXPECT_EQ(again.stop(), 0u);
}

TEST_F(Win32LinkTest, SecondStandInOnTheSameClassIsRefused) {
    Win32StandIn first(folder.path(), {});
    ASSERT_TRUE(first.ready()) << first.output();
    const testing::TempFolder second_folder;
    Win32StandIn second(second_folder.path(), {});
    EXPECT_FALSE(second.ready());
    EXPECT_EQ(second.wait_for_exit(10s), 1u);
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    EXPECT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    client.fsuipc_close();
    EXPECT_EQ(first.stop(), 0u);
}

// Another program took the block's name first: the client refuses to share it.
TEST_F(Win32LinkTest, BlockNameTakenBeforehandIsRefused) {
    Win32StandIn stand_in(folder.path(), {});
    ASSERT_TRUE(stand_in.ready()) << stand_in.output();
    // The name depends on the process id alone, so the test can work it out and take it before the
    // client does.
    const std::string name = fsuipc_block_name(GetCurrentProcessId());
    HANDLE squatter = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         fsuipc_block_size, name.c_str());
    ASSERT_NE(squatter, nullptr);
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(result, FsuipcResult::block_exists);
    EXPECT_FALSE(client.is_open());
    // A mapping's name lives as long as some handle to it. The open below therefore also proves
    // that the refused client kept no handle to this mapping.
    CloseHandle(squatter);
    EXPECT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));
    client.fsuipc_close();
    EXPECT_EQ(stand_in.stop(), 0u);
}

// The protocol names the block, so any program could look for it: its access list lets only this
// user in.
TEST_F(Win32LinkTest, TheBlockGrantsThisUserAlone) {
    Win32StandIn stand_in(folder.path(), {});
    ASSERT_TRUE(stand_in.ready()) << stand_in.output();
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(FsuipcSimulator::Fs2002, result));

    // The block exists only while the client is open, so it is inspected before fsuipc_close.
    // READ_CONTROL is enough to read the access list.
    HANDLE block =
        OpenFileMappingA(READ_CONTROL, FALSE, fsuipc_block_name(GetCurrentProcessId()).c_str());
    ASSERT_NE(block, nullptr);
    PACL access_list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(block, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &access_list, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    // A null list would not mean "nobody": Windows then grants everyone full access.
    ASSERT_NE(access_list, nullptr);
    // With a single entry that is of the allowing kind and carries this user's SID, no other
    // account is granted anything.
    EXPECT_EQ(access_list->AceCount, 1);
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(access_list, 0, &entry));
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);

    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    // Room for the TOKEN_USER structure and the SID it points to, which is written into the same
    // buffer; a SID takes at most 68 bytes.
    std::array<BYTE, 256> user{};
    DWORD length = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), user.size(), &length));
    CloseHandle(token);
    // SidStart is the first word of a SID stored inside the entry, so its address serves as the
    // SID pointer. The cast is there because EqualSid takes non-const pointers.
    EXPECT_TRUE(EqualSid(const_cast<DWORD*>(&allowed->SidStart),
                         reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid));
    // The access list and its entry point into this descriptor, so it is freed only after the
    // comparison.
    LocalFree(descriptor);
    CloseHandle(block);
    client.fsuipc_close();
    EXPECT_EQ(stand_in.stop(), 0u);
}

// The stand-in maps the block at its full size, so a smaller mapping, or an atom that names no
// mapping, is never walked: the answer is 0 and the bytes stay as they were.
TEST_F(Win32LinkTest, StandInRefusesABlockItCannotMapWhole) {
    Win32StandIn stand_in(folder.path(), {"--print"});
    ASSERT_TRUE(stand_in.ready()) << stand_in.output();
    const HWND window = FindWindowA("FS98MAIN", nullptr);
    const UINT message = RegisterWindowMessageA("FSASMLIB:IPC");
    struct Case {
        const char* name;
        DWORD mapping_size;
    };
    // A size of 0 means that no mapping is made, so the atom's name leads nowhere.
    for (const Case& c : {Case{"half a block", fsuipc_block_size / 2}, Case{"no mapping", 0}}) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("velquist-test-block-") + c.name;
        HANDLE mapping = nullptr;
        std::uint8_t* view = nullptr;
        if (c.mapping_size != 0) {
            mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         c.mapping_size, name.c_str());
            ASSERT_NE(mapping, nullptr);
            view = static_cast<std::uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
            ASSERT_NE(view, nullptr);
            // One read request for the simulator signature, then the end marker.
            const std::array<std::uint32_t, 5> request{1, 0x3308, 4, 0, 0};
            std::memcpy(view, request.data(), sizeof(request));
        }
        const ATOM atom = GlobalAddAtomA(name.c_str());
        ASSERT_NE(atom, 0);
        DWORD_PTR answer = 99;
        EXPECT_NE(SendMessageTimeoutA(window, message, atom, 0, SMTO_BLOCK, 5000, &answer), 0);
        EXPECT_EQ(answer, 0u);
        if (view != nullptr) {
            std::uint32_t data = 0;
            // Four 4-byte fields (1, 0x3308, 4, 0) come first, so the data of the request begins
            // at byte 16. A served read would have replaced the zero there.
            std::memcpy(&data, view + 16, sizeof(data));
            EXPECT_EQ(data, 0u);
            UnmapViewOfFile(view);
            CloseHandle(mapping);
        }
        GlobalDeleteAtom(atom);
    }
    EXPECT_EQ(stand_in.stop(), 0u);
    // With --print each served exchange leaves a line, so finding none confirms that neither
    // request was carried out.
    EXPECT_EQ(stand_in.output().find("exchange "), std::string::npos) << stand_in.output();
}

} // namespace
} // namespace velquist::simlink
