// SPDX-License-Identifier: GPL-3.0-or-later
#include "simlink/fsuipc_client.h"
#include "support/fake_sim_transport.h"

#include <array>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace velquist::simlink {
namespace {

using namespace std::chrono_literals;
using platform::SimSendOutcome;
using platform::SimSendStatus;
using testing::FakeSimTransport;

// Drives the client through a fake transport that records sends, waits and writes and keeps its
// own clock, so timeouts cost no real time. A request is first queued by a read or write call,
// then one process call sends the whole queue as a block and walks the answer to fill the
// destinations. Opening uses the same exchange to fetch the versions. Tests reach into the block
// through hooks that run before or after the fake serves it, and script send outcomes to force
// retries. Live counts of atoms, blocks and views show what is still held.
constexpr SimSendOutcome timed_out{SimSendStatus::timed_out, 0};
// The second member is the answer value. It is 0 here because a send that failed or timed out has
// no answer.
constexpr SimSendOutcome failed{SimSendStatus::failed, 0};

// Stores the value lowest byte first, the order the block uses: 0x1A2B becomes 2B 1A 00 00. The
// hooks use it to overwrite single fields of a served block, and the caller must leave four bytes
// of room at the given position.
void put_u32(std::span<std::uint8_t> block, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Each test gets a fresh fake and a closed client. Tests that care about the opening call
// fsuipc_open themselves, while the others start from open_ok so that their counts cover just
// their own exchanges.
class FsuipcClientTest : public ::testing::Test {
protected:
    // Opens afresh (closing a link left by an earlier case) and forgets what the opening did.
    void open_ok() {
        client.fsuipc_close();
        // Starts from a failure code, so the check for ok proves that the opening set it.
        FsuipcResult result = FsuipcResult::bad_answer;
        // A fatal assertion ends just this helper and not the test that called it, so the test
        // runs on with a closed client if the opening fails.
        ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
        ASSERT_EQ(result, FsuipcResult::ok);
        fake.sends.clear();
        fake.waits.clear();
        fake.writes.clear();
        // Elapsed times in the tests are compared as absolute values, so the clock has to restart
        // from zero after the opening has waited.
        fake.now = 0ms;
    }

    // Compares the counts kept by the fake, not just the client's own view, so a resource the
    // client forgot to release still shows up.
    void expect_nothing_held() const {
        EXPECT_FALSE(client.is_open());
        EXPECT_EQ(fake.live_atoms(), 0);
        EXPECT_EQ(fake.live_blocks(), 0);
        EXPECT_EQ(fake.live_views(), 0);
    }

    // The client works on a reference to the fake, so the fake is declared first and is destroyed
    // last.
    FakeSimTransport fake;
    FsuipcClient client{fake};
};

// The number is written without leading zeros, and process id 0 still gives one digit.
TEST(FsuipcBlockName, IsTheProcessIdInUpperCaseHexadecimal) {
    EXPECT_EQ(fsuipc_block_name(0), "FSASMLIB:IPC:0:1");
    EXPECT_EQ(fsuipc_block_name(0x1A2B), "FSASMLIB:IPC:1A2B:1");
    EXPECT_EQ(fsuipc_block_name(0xFFFFFFFF), "FSASMLIB:IPC:FFFFFFFF:1");
}

TEST_F(FsuipcClientTest, OpenFindsTheSimulatorAndChecksItsVersions) {
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(result, FsuipcResult::ok);
    EXPECT_TRUE(client.is_open());
    EXPECT_EQ(client.fsuipc_version(), 0x19980005);
    // The simulator version is the low half of the word at 0x3308: 0xFADE0006 gives 6.
    EXPECT_EQ(client.simulator_version(), 6);

    // UIPCMAIN is tried first. The fake offers no such window by default, so the search goes on to
    // FS98MAIN.
    EXPECT_EQ(fake.found_classes, (std::vector<std::string>{"UIPCMAIN", "FS98MAIN"}));
    EXPECT_EQ(fake.message_names, std::vector<std::string>{"FSASMLIB:IPC"});
    // The atom and the block must carry the same name, because the atom passed with the message is
    // what leads the receiver to the block. 1A2B is the process id that the fake reports.
    EXPECT_EQ(fake.atom_names, std::vector<std::string>{"FSASMLIB:IPC:1A2B:1"});
    EXPECT_EQ(fake.block_names, std::vector<std::string>{"FSASMLIB:IPC:1A2B:1"});
    // Both versions came in the first pass, so one exchange and one 100 ms wait.
    ASSERT_EQ(fake.sends.size(), 1u);
    EXPECT_EQ(fake.sends[0].window, FakeSimTransport::window_of("FS98MAIN"));
    // The message number is the one the fake hands out for the registered name, and the atom
    // travels in wparam.
    EXPECT_EQ(fake.sends[0].message, 0xC123u);
    EXPECT_EQ(fake.sends[0].wparam, 0xC456u);
    EXPECT_EQ(fake.sends[0].lparam, 0);
    EXPECT_EQ(fake.sends[0].timeout, 2000ms);
    EXPECT_EQ(fake.waits, std::vector<std::chrono::milliseconds>{100ms});
    ASSERT_EQ(fake.writes.size(), 1u);
    // The two version reads share their exchange with this write of two zero bytes.
    EXPECT_EQ(fake.writes[0].offset, 0x330Au);
    EXPECT_EQ(fake.writes[0].data, (std::vector<std::uint8_t>{0, 0}));
}

TEST_F(FsuipcClientTest, OpenPrefersTheUipcmainWindow) {
    // FS98MAIN is listed first on purpose: the client's search order must decide, not the order in
    // which windows exist. The search ends at the first hit, so just one class is looked up.
    fake.window_classes = {"FS98MAIN", "UIPCMAIN"};
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Any, result));
    EXPECT_EQ(fake.found_classes, std::vector<std::string>{"UIPCMAIN"});
    EXPECT_EQ(fake.sends.at(0).window, FakeSimTransport::window_of("UIPCMAIN"));
}

TEST_F(FsuipcClientTest, OpenPassesUntilBothVersionsArrive) {
    // The simulator fills in the versions only from the third exchange on.
    int exchanges = 0;
    fake.offsets.put_u32(0x3304, 0);
    fake.offsets.put_u32(0x3308, 0);
    // The hook runs before the fake serves the block, so versions set during the third exchange
    // are delivered by that same exchange.
    fake.before_serve = [&](std::span<std::uint8_t>) {
        if (++exchanges == 3) {
            fake.offsets.put_u32(0x3304, 0x19980005);
            fake.offsets.put_u32(0x3308, 0xFADE0006);
        }
    };
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(fake.sends.size(), 3u);
    EXPECT_EQ(fake.waits, (std::vector<std::chrono::milliseconds>{100ms, 100ms, 100ms}));
    // The write at 0x330A is queued anew in each pass, not just in the first.
    EXPECT_EQ(fake.writes.size(), 3u);
}

// Every way an open can fail, with the code it gives; none of them may leave anything behind.
TEST_F(FsuipcClientTest, FailedOpenGivesItsCodeAndHoldsNothing) {
    // The setup spoils a fresh transport before the client opens. The number of sends tells how
    // far the opening got: 0 means it failed before the first exchange, 1 that an answer came and
    // was refused, 5 that the passes for the versions ran out, and 11 that one try and its ten
    // retries all failed.
    struct Case {
        const char* name;
        std::function<void(FakeSimTransport&)> setup;
        std::uint32_t requested_version;
        FsuipcResult code;
        std::size_t sends;
    };
    // Builds a setup that presets the two version words. It captures by value because the returned
    // function runs long after the arguments are gone.
    const auto versions = [](std::uint32_t fsuipc, std::uint32_t signature) {
        return [=](FakeSimTransport& f) {
            f.offsets.put_u32(0x3304, fsuipc);
            f.offsets.put_u32(0x3308, signature);
        };
    };
    // The version cases sit close to the accepted pair 0x19980005 and 0xFADE0006. One less in the
    // first word is too old, and 0x80000000 is refused although it would be larger as an unsigned
    // number. The upper half of the second word must be 0xFADE, so 0xFADF fails even with the
    // right simulator number. In the case where the block is not mapped, the block has to be
    // released although no view of it was ever obtained.
    const Case cases[] = {
        {"no window", [](FakeSimTransport& f) { f.window_classes.clear(); }, 6,
         FsuipcResult::no_simulator, 0},
        {"message registration", [](FakeSimTransport& f) { f.fail_register = true; }, 6,
         FsuipcResult::message_registration_failed, 0},
        {"atom", [](FakeSimTransport& f) { f.fail_atom = true; }, 6, FsuipcResult::atom_failed, 0},
        {"block exists", [](FakeSimTransport& f) { f.block_exists = true; }, 6,
         FsuipcResult::block_exists, 0},
        {"block not created", [](FakeSimTransport& f) { f.fail_create = true; }, 6,
         FsuipcResult::block_not_mapped, 0},
        {"block not mapped", [](FakeSimTransport& f) { f.fail_map = true; }, 6,
         FsuipcResult::block_not_mapped, 0},
        {"version too old, FS98MAIN", versions(0x19980004, 0xFADE0006), 6,
         FsuipcResult::version_check_failed_fs98main, 1},
        {"version too old, UIPCMAIN",
         [&](FakeSimTransport& f) {
             // Applies the same old version at once and then changes the window, so the differing
             // code depends on the window class alone.
             versions(0x19980004, 0xFADE0006)(f);
             f.window_classes = {"UIPCMAIN"};
         },
         6, FsuipcResult::version_check_failed_uipcmain, 1},
        {"version negative as signed", versions(0x80000000, 0xFADE0006), 6,
         FsuipcResult::version_check_failed_fs98main, 1},
        {"signature tag", versions(0x19980005, 0xFADF0006), 6,
         FsuipcResult::version_check_failed_fs98main, 1},
        {"versions never arrive", versions(0, 0), 6, FsuipcResult::version_check_failed_fs98main,
         5},
        {"other simulator", versions(0x19980005, 0xFADE0007), 6,
         FsuipcResult::wrong_simulator_version, 1},
        {"no answer", [](FakeSimTransport& f) { f.scripted_sends.assign(11, timed_out); }, 6,
         FsuipcResult::timed_out, 11},
        {"send fails", [](FakeSimTransport& f) { f.scripted_sends.assign(11, failed); }, 6,
         FsuipcResult::send_failed, 11},
        {"answer not 1", [](FakeSimTransport& f) { f.answer = 0; }, 6, FsuipcResult::bad_answer, 1},
        {"answer block damaged",
         [](FakeSimTransport& f) {
             // Puts an unknown request type at the very start of the block. A plain process call
             // leaves its code unchanged when the walk stops, so bad_answer is set by the opening
             // itself.
             f.after_serve = [](auto b) {
                 put_u32(b, 0, 7);
             };
         },
         6, FsuipcResult::bad_answer, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A transport for each case keeps the live counts and sends of one failure from mixing
        // with those of another.
        FakeSimTransport local;
        c.setup(local);
        FsuipcClient opened(local);
        // Starts from ok, which no row expects, so a failure that forgot to set its code would be
        // noticed.
        FsuipcResult result = FsuipcResult::ok;
        EXPECT_FALSE(opened.fsuipc_open(static_cast<FsuipcSimulator>(c.requested_version), result));
        EXPECT_EQ(result, c.code);
        EXPECT_EQ(local.sends.size(), c.sends);
        EXPECT_FALSE(opened.is_open());
        EXPECT_EQ(local.live_atoms(), 0);
        EXPECT_EQ(local.live_blocks(), 0);
        EXPECT_EQ(local.live_views(), 0);
    }
}

TEST_F(FsuipcClientTest, RequestedVersionZeroAcceptsAnySimulator) {
    // The table above refuses this same signature when version 6 is requested. With Any it is
    // accepted, and the version found is still reported.
    fake.offsets.put_u32(0x3308, 0xFADE0007);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Any, result));
    EXPECT_EQ(client.simulator_version(), 7);
}

TEST_F(FsuipcClientTest, OpeningTwiceGivesAlreadyOpenAndKeepsTheLink) {
    open_ok();
    FsuipcResult result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    EXPECT_EQ(result, FsuipcResult::already_open);
    // The refusal comes before any exchange, so the open link is not disturbed.
    EXPECT_TRUE(fake.sends.empty());
    EXPECT_EQ(client.simulator_version(), 6);

    fake.offsets.put_u32(0x0564, 0x01020304);
    std::uint32_t latitude = 0;
    // Reading just queues the request and remembers the address. The variable is filled by the
    // process call below and has to stay alive until then.
    ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &latitude, result));
    ASSERT_TRUE(client.fsuipc_process(result));
    EXPECT_EQ(latitude, 0x01020304u);
}

TEST_F(FsuipcClientTest, ClosedClientRefusesEveryRequest) {
    std::uint32_t value = 0;
    FsuipcResult result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_read(0x0564, 4, &value, result));
    EXPECT_EQ(result, FsuipcResult::not_open);
    // Put back to ok before each call, so that a code left by the previous refusal cannot pass for
    // a new one.
    result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_write(0x0564, 4, &value, result));
    EXPECT_EQ(result, FsuipcResult::not_open);
    result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_process(result));
    EXPECT_EQ(result, FsuipcResult::not_open);

    open_ok();
    client.fsuipc_close();
    // Closing a second time must do no harm and release nothing twice.
    client.fsuipc_close();
    expect_nothing_held();
    EXPECT_FALSE(client.fsuipc_read(0x0564, 4, &value, result));
    EXPECT_EQ(result, FsuipcResult::not_open);
}

TEST_F(FsuipcClientTest, ProcessWithNothingQueuedGivesTen) {
    open_ok();
    FsuipcResult result = FsuipcResult::ok;
    EXPECT_FALSE(client.fsuipc_process(result));
    EXPECT_EQ(result, FsuipcResult::nothing_queued);

    std::uint16_t qnh = 0;
    ASSERT_TRUE(client.fsuipc_read(0x0EC6, 2, &qnh, result));
    ASSERT_TRUE(client.fsuipc_process(result));
    // A successful process call empties the queue, so calling again has nothing to send and the
    // number of sends stays at one.
    EXPECT_FALSE(client.fsuipc_process(result));
    EXPECT_EQ(result, FsuipcResult::nothing_queued);
    EXPECT_EQ(fake.sends.size(), 1u);
}

// The request layout, written out by hand so that a mistake shared by the client and the
// stand-in's walk cannot hide: reads carry the queue index of their destination.
TEST_F(FsuipcClientTest, RequestsArePackedFromTheBlockStart) {
    open_ok();
    std::vector<std::uint8_t> sent;
    fake.before_serve = [&](std::span<std::uint8_t> block) {
        // The four parts take 20, 14, 18 and 4 bytes, 56 in all. The copy is made before serving,
        // while the block still holds the request and not the answer.
        sent.assign(block.begin(), block.begin() + 56);
    };
    // Both destinations start with their bits set, while the expected block has zeros in the space
    // for results. This shows that the old contents of a destination are not sent.
    std::uint32_t latitude = 0xFFFFFFFF;
    std::uint16_t qnh = 0xFFFF;
    const std::array<std::uint8_t, 2> data{0xAB, 0xCD};
    FsuipcResult result = FsuipcResult::ok;
    ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &latitude, result));
    ASSERT_TRUE(client.fsuipc_write(0x1234, 2, data.data(), result));
    ASSERT_TRUE(client.fsuipc_read(0x0EC6, 2, &qnh, result));
    ASSERT_TRUE(client.fsuipc_process(result));

    // A read has a 16-byte header, the last word of which is the index of its destination, counted
    // from 1. A write has 12 bytes and takes no index, so the second read carries 2 and not 3.
    // Parts follow each other without padding: the second read starts at byte 34.
    const std::vector<std::uint8_t> expected{
        0x01, 0, 0, 0, 0x64, 0x05, 0, 0, 0x04, 0, 0, 0, 0x01, 0,    0, 0, 0, 0, 0, 0, // read
        0x02, 0, 0, 0, 0x34, 0x12, 0, 0, 0x02, 0, 0, 0, 0xAB, 0xCD,                   // write
        0x01, 0, 0, 0, 0xC6, 0x0E, 0, 0, 0x02, 0, 0, 0, 0x02, 0,    0, 0, 0, 0,       // read
        0,    0, 0, 0};                                                               // end
    EXPECT_EQ(sent, expected);
}

TEST_F(FsuipcClientTest, ReadResultsReachTheirDestinationsAndWritesReachTheSimulator) {
    open_ok();
    fake.offsets.put_i32(0x0564, -123456);
    fake.offsets.put_u16(0x0EC6, 16212);
    fake.offsets.put_u16(0x04D8, 12);
    std::int32_t latitude = 0;
    std::uint16_t qnh = 0;
    std::uint16_t wind = 0;
    const std::uint16_t written = 0xBEEF;
    FsuipcResult result = FsuipcResult::ok;
    ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &latitude, result));
    ASSERT_TRUE(client.fsuipc_write(0x0BC8, 2, &written, result));
    ASSERT_TRUE(client.fsuipc_read(0x0EC6, 2, &qnh, result));
    // A read without a destination is allowed. Its result is dropped, and the same offset read
    // again right behind it must still arrive, so the walk has to step over the dropped data
    // correctly.
    ASSERT_TRUE(client.fsuipc_read(0x04D8, 2, nullptr, result));
    ASSERT_TRUE(client.fsuipc_read(0x04D8, 2, &wind, result));
    ASSERT_TRUE(client.fsuipc_process(result));
    EXPECT_EQ(result, FsuipcResult::ok);
    EXPECT_EQ(latitude, -123456);
    EXPECT_EQ(qnh, 16212);
    EXPECT_EQ(wind, 12);
    ASSERT_EQ(fake.writes.size(), 1u);
    EXPECT_EQ(fake.writes[0].offset, 0x0BC8u);
    // The bytes of 0xBEEF arrive in memory order, low byte first.
    EXPECT_EQ(fake.writes[0].data, (std::vector<std::uint8_t>{0xEF, 0xBE}));
}

TEST_F(FsuipcClientTest, QueueLimitCountsTheEndMarkerAndHeaders) {
    open_ok();
    // Larger than the largest accepted request, so accepted reads have room for their full result.
    std::vector<std::uint8_t> big(32768);
    FsuipcResult result = FsuipcResult::ok;
    // The limit is 32512 bytes including the 4-byte end marker. A read adds a 16-byte header, so
    // 32492 bytes just fit and 32493 do not. A write adds 12, which moves its limit to 32496.
    EXPECT_FALSE(client.fsuipc_read(0, 32493, big.data(), result));
    EXPECT_EQ(result, FsuipcResult::request_too_large);
    EXPECT_FALSE(client.fsuipc_write(0, 32497, big.data(), result));
    EXPECT_EQ(result, FsuipcResult::request_too_large);
    // In 32 bits, adding the header and the end marker to this size would wrap round to 19 and
    // seem to fit.
    EXPECT_FALSE(client.fsuipc_read(0, 0xFFFFFFFF, big.data(), result));
    EXPECT_EQ(result, FsuipcResult::request_too_large);
    // Nothing was queued by the refused requests.
    EXPECT_FALSE(client.fsuipc_process(result));
    EXPECT_EQ(result, FsuipcResult::nothing_queued);

    ASSERT_TRUE(client.fsuipc_read(0, 32492, big.data(), result));
    // Sending empties the queue, so the largest write below is again measured against an empty
    // one.
    ASSERT_TRUE(client.fsuipc_process(result));
    ASSERT_TRUE(client.fsuipc_write(0, 32496, big.data(), result));
    ASSERT_TRUE(client.fsuipc_process(result));

    // Behind a 4-byte read (20 bytes used) the room is 20 bytes less.
    std::uint32_t small = 0;
    ASSERT_TRUE(client.fsuipc_read(0, 4, &small, result));
    EXPECT_FALSE(client.fsuipc_read(0, 32473, big.data(), result));
    EXPECT_EQ(result, FsuipcResult::request_too_large);
    // 20 + 16 + 32472 + 4 is exactly 32512, so the queue is now full.
    EXPECT_TRUE(client.fsuipc_read(0, 32472, big.data(), result));
    // Even a write without data needs 12 bytes for its header, so it is refused for lack of room.
    EXPECT_FALSE(client.fsuipc_write(0, 0, nullptr, result));
    EXPECT_EQ(result, FsuipcResult::request_too_large);
}

TEST_F(FsuipcClientTest, ProcessRetriesTenTimesOneHundredMillisecondsApart) {
    // The outcomes are the scripted results of the tries in order, and the elapsed time is read
    // from the fake's clock. A timed out send costs 2000 ms there and a failed one nothing. Eleven
    // tries have ten waits between them, so never answering takes 22000 + 1000 = 23000 ms.
    struct Case {
        const char* name;
        std::vector<SimSendOutcome> outcomes;
        bool ok;
        FsuipcResult code;
        std::chrono::milliseconds elapsed;
    };
    const Case cases[] = {
        {"answers on the last try",
         [] {
             std::vector<SimSendOutcome> v(10, timed_out);
             v.push_back({SimSendStatus::answered, 1});
             return v;
         }(),
         true, FsuipcResult::ok, 10 * 2000ms + 10 * 100ms},
        {"never answers", std::vector<SimSendOutcome>(11, timed_out), false,
         FsuipcResult::timed_out, 11 * 2000ms + 10 * 100ms},
        {"send fails each time", std::vector<SimSendOutcome>(11, failed), false,
         FsuipcResult::send_failed, 10 * 100ms},
        {"the last failure decides",
         [] {
             // Ten failures followed by one timeout must report the timeout, so the code comes
             // from the final try and not from the first or the most frequent.
             std::vector<SimSendOutcome> v(10, failed);
             v.push_back(timed_out);
             return v;
         }(),
         false, FsuipcResult::timed_out, 2000ms + 10 * 100ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_ok();
        // Scripted after the opening, which would otherwise use up the first outcomes for its own
        // exchange.
        fake.scripted_sends.assign(c.outcomes.begin(), c.outcomes.end());
        std::uint32_t value = 0;
        FsuipcResult result = FsuipcResult::ok;
        ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &value, result));
        EXPECT_EQ(client.fsuipc_process(result), c.ok);
        EXPECT_EQ(result, c.code);
        EXPECT_EQ(fake.sends.size(), 11u);
        EXPECT_EQ(fake.waits, std::vector<std::chrono::milliseconds>(10, 100ms));
        EXPECT_EQ(fake.now, c.elapsed);
        // Whatever happened, the queue is empty afterwards.
        EXPECT_FALSE(client.fsuipc_process(result));
        EXPECT_EQ(result, FsuipcResult::nothing_queued);
    }
}

TEST_F(FsuipcClientTest, AnswerOtherThanOneIsRefused) {
    for (const std::uintptr_t answer : {std::uintptr_t{0}, std::uintptr_t{2}}) {
        SCOPED_TRACE(answer);
        open_ok();
        // The send itself succeeds and just the answer value is wrong. Such an answer is not
        // retried, as the opening table shows with its single send.
        fake.scripted_sends.push_back({SimSendStatus::answered, answer});
        std::uint32_t value = 7;
        FsuipcResult result = FsuipcResult::ok;
        ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &value, result));
        EXPECT_FALSE(client.fsuipc_process(result));
        EXPECT_EQ(result, FsuipcResult::bad_answer);
        // The destination keeps its old value, so a refused answer is not walked at all.
        EXPECT_EQ(value, 7u);
    }
}

// What the simulator leaves in the block is outside data: a walk over a changed block delivers
// what lies before the change, stops there with false and the code as it was, and never writes
// past a destination.
TEST_F(FsuipcClientTest, WalkStopsAtWhatItCannotTrust) {
    // The guard lies right behind the second destination, so copying 8 bytes into that 4-byte
    // variable would change it.
    struct Destinations {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        std::uint32_t guard = 0x5A5A5A5A;
    };
    // Each change hits the second read, whose type is at byte 20, size at 28 and destination index
    // at 32, or the end marker at 40. Index 9 was not handed out, as two reads give just 1 and 2.
    // Index 0 means no destination, so that walk completes with true and leaves the second value
    // alone. A size of 0xFFFFFFF0 added to the data position 36 would wrap round to 20 in 32 bits.
    struct Case {
        const char* name;
        std::function<void(std::span<std::uint8_t>)> change;
        // True where the damage lies behind the second read: values already copied stay delivered
        // even though the walk then fails.
        bool second_delivered;
    };
    // Layout: read at 0 (16 + 4 bytes), read at 20 (16 + 4 bytes), end at 40.
    const Case cases[] = {
        {"unknown type", [](auto b) { put_u32(b, 20, 7); }, false},
        {"destination not queued", [](auto b) { put_u32(b, 32, 9); }, false},
        {"size larger than queued", [](auto b) { put_u32(b, 28, 8); }, false},
        {"size past the block", [](auto b) { put_u32(b, 28, 0xFFFFFFF0); }, false},
        {"no end marker",
         [](auto b) {
             // Empty writes up to the last bytes of the block, then a type with nothing after it.
             std::size_t at = 40;
             // A write without data takes 12 bytes, so the chain starts on top of the end marker
             // and gives the walk valid steps as far as whole headers fit.
             for (; at + 12 <= b.size(); at += 12) {
                 put_u32(b, at, 2);
                 put_u32(b, at + 4, 0);
                 put_u32(b, at + 8, 0);
             }
             put_u32(b, at, 2);
         },
         true},
        {"destination dropped", [](auto b) { put_u32(b, 32, 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_ok();
        fake.offsets.put_u32(0x0564, 111);
        fake.offsets.put_u32(0x056C, 222);
        // Installed after the opening, whose own exchange would otherwise be damaged too.
        fake.after_serve = c.change;
        Destinations d;
        FsuipcResult result = FsuipcResult::ok;
        ASSERT_TRUE(client.fsuipc_read(0x0564, 4, &d.first, result));
        ASSERT_TRUE(client.fsuipc_read(0x056C, 4, &d.second, result));
        // Preset after the two reads, which set the code themselves, to a value a process call has
        // no reason to give. Finding it again shows that the stopped walk left the code untouched.
        result = FsuipcResult::already_open;
        const bool walked = client.fsuipc_process(result);
        // Compared as a string view so that the text decides, not the address of the literal.
        EXPECT_EQ(walked, std::string_view(c.name) == "destination dropped");
        if (!walked) {
            EXPECT_EQ(result, FsuipcResult::already_open);
        }
        EXPECT_EQ(d.first, 111u);
        EXPECT_EQ(d.second, c.second_delivered ? 222u : 0u);
        EXPECT_EQ(d.guard, 0x5A5A5A5Au);
        // Removed before the next case, because open_ok runs an exchange and would meet the damage
        // of this one.
        fake.after_serve = nullptr;
    }
}

TEST_F(FsuipcClientTest, CloseReleasesEverythingAndAllowsANewOpen) {
    open_ok();
    EXPECT_EQ(fake.live_blocks(), 1);
    client.fsuipc_close();
    expect_nothing_held();
    FsuipcResult result = FsuipcResult::bad_answer;
    // Reopening uses the same atom and block name, so it would fail if the earlier ones were still
    // held.
    EXPECT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
}

TEST_F(FsuipcClientTest, ResetForgetsTheLinkWithoutReleasingIt) {
    open_ok();
    client.fsuipc_reset();
    EXPECT_FALSE(client.is_open());
    EXPECT_EQ(client.simulator_version(), 0);
    // In contrast to closing, the block and the atom stay alive in the transport after the client
    // has dropped its state.
    EXPECT_EQ(fake.live_blocks(), 1);
    EXPECT_EQ(fake.live_atoms(), 1);
}

// An open link holds an atom and a block that belong to the first transport, so a switch is
// refused until they have been released there. Both transports are declared before the client so
// that they outlive it.
TEST(FsuipcClient, TransportChangesOnlyWhileClosed) {
    FakeSimTransport first;
    FakeSimTransport second;
    FsuipcClient client(first);
    FsuipcResult result = FsuipcResult::bad_answer;
    ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    EXPECT_FALSE(client.use_transport(second));
    client.fsuipc_close();
    ASSERT_TRUE(client.use_transport(second));
    ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    // One send on each side shows that the second opening really went through the new transport.
    EXPECT_EQ(first.sends.size(), 1u);
    EXPECT_EQ(second.sends.size(), 1u);
}

} // namespace
} // namespace velquist::simlink
