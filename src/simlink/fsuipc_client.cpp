// SPDX-License-Identifier: GPL-3.0-or-later
#include "simlink/fsuipc_client.h"

#include "base/little_endian.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace velquist::simlink {

namespace {

using namespace std::chrono_literals;

// This string is both the registered message's name and the first part of the block name, so one
// edit here changes what fsuipc_open registers and what fsuipc_block_name builds.
constexpr std::string_view message_name = "FSASMLIB:IPC";
constexpr std::uint32_t request_end = 0;
constexpr std::uint32_t request_read = 1;
constexpr std::uint32_t request_write = 2;
// A queued read starts with four 32-bit fields: type, offset, size and destination token. A write
// has no token, so its header is 4 bytes shorter. deliver_answers steps through the block by the
// same layout, so the two must change together.
constexpr std::size_t read_header = 16;
constexpr std::size_t write_header = 12;
constexpr std::size_t end_marker = 4;

constexpr std::uint32_t offset_fsuipc_version = 0x3304;
constexpr std::uint32_t offset_signature = 0x3308;
// The 4 bytes read at 0x3308 run through 0x330B, so this offset names their upper half, the half
// that fsuipc_open compares with signature_tag.
constexpr std::uint32_t offset_program_check = 0x330A;
constexpr std::int32_t oldest_fsuipc_version = 0x19980005;
constexpr std::uint16_t signature_tag = 0xFADE;
constexpr int open_passes = 5;
constexpr auto pass_wait = 100ms;

constexpr auto send_timeout = 2000ms;
// These are the sends after the first one, so fsuipc_process sends up to 11 times with 10 waits
// between. If each send runs its full 2000 ms, the call blocks for 11 * 2 s + 10 * 0.1 s = 23 s.
constexpr int send_retries = 10;
constexpr auto retry_wait = 100ms;

// Copies byte by byte because a request can start at an unaligned place: a 2-byte write takes 12 +
// 2 = 14 bytes, which puts the next header off a 4-byte boundary.
void put_u32(std::uint8_t* at, std::uint32_t value) {
    base::LittleEndianWriter writer;
    writer.u32(value);
    std::memcpy(at, writer.data().data(), 4);
}

} // namespace

// Peels off the lowest hex digit and puts it in front, so process id 6699 gives
// "FSASMLIB:IPC:1A2B:1". The loop body runs before its test, so id 0 still gives the digit "0".
std::string fsuipc_block_name(std::uint32_t process_id) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), digits[process_id % 16]);
        process_id /= 16;
    } while (process_id != 0);
    return std::string(message_name) + ":" + hex + ":1";
}

FsuipcClient::~FsuipcClient() {
    fsuipc_close();
}

// Unlike fsuipc_close, this also clears the versions read from the simulator, but it drops the
// atom, view and block handles without handing them back to the transport.
void FsuipcClient::fsuipc_reset() {
    m_window = 0;
    m_window_is_fs98main = false;
    m_message = 0;
    m_atom = 0;
    m_block = 0;
    m_view = nullptr;
    m_next = 0;
    m_destinations.clear();
    m_fsuipc_version = 0;
    m_signature = 0;
    m_simulator_version = 0;
}

// The atom, block and view must go back to the transport that made them, so the switch is refused
// while a view is mapped.
bool FsuipcClient::use_transport(platform::SimTransport& transport) {
    if (is_open()) {
        return false;
    }
    m_transport = &transport;
    return true;
}

// Releases whatever the open had acquired so far and returns false, so each failing step is a
// single return. The code is taken by value, which lets a caller pass its own result as both
// arguments.
bool FsuipcClient::fail_open(FsuipcResult code, FsuipcResult& result) {
    fsuipc_close();
    result = code;
    return false;
}

// Acquires in order the window, message, atom, block and view, then reads the versions through the
// ordinary queue. A failure after the first check goes through fail_open, so no half-open link
// remains. The versions are not cleared by that, so fsuipc_version() still tells what was read
// after a failed version check.
bool FsuipcClient::fsuipc_open(FsuipcSimulator requested_version, FsuipcResult& result) {
    // An open link keeps its versions: the check comes before they are cleared.
    if (is_open()) {
        // Returns directly and not through fail_open, which would close the link that is in use.
        result = FsuipcResult::already_open;
        return false;
    }
    m_fsuipc_version = 0;
    m_signature = 0;
    m_simulator_version = 0;

    // UIPCMAIN is looked for first, and FS98MAIN is the fallback. Which one was found matters
    // later for the choice between the two version failure codes.
    m_window = m_transport->find_window("UIPCMAIN");
    m_window_is_fs98main = false;
    if (m_window == 0) {
        m_window = m_transport->find_window("FS98MAIN");
        m_window_is_fs98main = m_window != 0;
    }
    if (m_window == 0) {
        return fail_open(FsuipcResult::no_simulator, result);
    }

    m_message = m_transport->register_message(message_name);
    if (m_message == 0) {
        return fail_open(FsuipcResult::message_registration_failed, result);
    }

    const std::string name = fsuipc_block_name(m_transport->current_process_id());
    m_atom = m_transport->add_atom(name);
    if (m_atom == 0) {
        return fail_open(FsuipcResult::atom_failed, result);
    }

    const platform::SimBlockCreation created = m_transport->create_block(name, fsuipc_block_size);
    // The handle is stored before already_existed is looked at, so fail_open closes it in that
    // case too.
    m_block = created.handle;
    if (created.already_existed) {
        return fail_open(FsuipcResult::block_exists, result);
    }
    if (m_block != 0) {
        // From here on is_open() is true, which fsuipc_read, fsuipc_write and fsuipc_process need
        // in the loop below.
        m_view = m_transport->map_block(m_block);
    }
    if (m_view == nullptr) {
        return fail_open(FsuipcResult::block_not_mapped, result);
    }
    m_next = 0;
    m_destinations.clear();

    // A pass repeats while either value is still 0, up to five times, with a 100 ms wait after
    // each. One pass queues 20 + 20 + 14 = 54 bytes, and fsuipc_process puts the end marker behind
    // them and fills both members.
    for (int pass = 0; pass < open_passes && (m_fsuipc_version == 0 || m_signature == 0); ++pass) {
        const std::uint16_t zero = 0;
        if (!fsuipc_read(offset_fsuipc_version, 4, &m_fsuipc_version, result) ||
            !fsuipc_read(offset_signature, 4, &m_signature, result)) {
            return fail_open(result, result);
        }
        if (!fsuipc_write(offset_program_check, 2, &zero, result) && pass == 0) {
            return fail_open(result, result);
        }
        if (!fsuipc_process(result)) {
            // A walk that stopped on a damaged answer leaves the code as the queued requests
            // set it, ok; the simulator did not answer as asked, so that is what the code says.
            return fail_open(result == FsuipcResult::ok ? FsuipcResult::bad_answer : result,
                             result);
        }
        m_transport->wait(pass_wait);
    }

    if (m_fsuipc_version < oldest_fsuipc_version || (m_signature >> 16) != signature_tag) {
        return fail_open(m_window_is_fs98main ? FsuipcResult::version_check_failed_fs98main
                                              : FsuipcResult::version_check_failed_uipcmain,
                         result);
    }
    // The low half of the signature is the simulator's number: 0xFADE0006 passes the tag check
    // above and gives 6, which is FsuipcSimulator::Fs2002.
    m_simulator_version = static_cast<std::uint16_t>(m_signature & 0xFFFF);
    if (requested_version != FsuipcSimulator::Any &&
        m_simulator_version != static_cast<std::uint32_t>(requested_version)) {
        return fail_open(FsuipcResult::wrong_simulator_version, result);
    }
    result = FsuipcResult::ok;
    return true;
}

bool FsuipcClient::fsuipc_read(std::uint32_t offset, std::uint32_t size, void* destination,
                               FsuipcResult& result) {
    if (!is_open()) {
        result = FsuipcResult::not_open;
        return false;
    }
    // The sum is made in 64 bits so that a huge size cannot wrap round and pass. Room for the end
    // marker is counted with each request, so fsuipc_process can write it without a check. On an
    // empty queue the largest read is 32512 - 4 - 16 = 32492 bytes.
    if (std::uint64_t{m_next} + end_marker + read_header + size > fsuipc_queue_limit) {
        result = FsuipcResult::request_too_large;
        return false;
    }
    std::uint32_t token = 0;
    if (destination != nullptr) {
        // The token is the table's size after the push, so the first destination gets 1, and 0 is
        // left to mean a read with no destination. The pointer is kept until fsuipc_process ends,
        // so the buffer must live that long.
        m_destinations.push_back({destination, size});
        token = static_cast<std::uint32_t>(m_destinations.size());
    }
    std::uint8_t* at = m_view + m_next;
    put_u32(at, request_read);
    put_u32(at + 4, offset);
    put_u32(at + 8, size);
    put_u32(at + 12, token);
    // Clears the space where the answer will lie, which may still hold bytes of an earlier
    // exchange.
    std::fill_n(at + read_header, size, std::uint8_t{0});
    m_next += read_header + size;
    result = FsuipcResult::ok;
    return true;
}

bool FsuipcClient::fsuipc_write(std::uint32_t offset, std::uint32_t size, const void* source,
                                FsuipcResult& result) {
    if (!is_open()) {
        result = FsuipcResult::not_open;
        return false;
    }
    if (std::uint64_t{m_next} + end_marker + write_header + size > fsuipc_queue_limit) {
        result = FsuipcResult::request_too_large;
        return false;
    }
    std::uint8_t* at = m_view + m_next;
    put_u32(at, request_write);
    put_u32(at + 4, offset);
    put_u32(at + 8, size);
    // A write of size 0 may come with a null source, which memcpy must not be given.
    if (size != 0) {
        std::memcpy(at + write_header, source, size);
    }
    m_next += write_header + size;
    result = FsuipcResult::ok;
    return true;
}

bool FsuipcClient::fsuipc_process(FsuipcResult& result) {
    if (!is_open()) {
        result = FsuipcResult::not_open;
        return false;
    }
    if (m_next == 0) {
        result = FsuipcResult::nothing_queued;
        return false;
    }
    put_u32(m_view + m_next, request_end);
    // The queue counts as empty before the send, so a failed exchange is not sent again by the
    // next call; the caller has to queue its requests anew.
    m_next = 0;

    platform::SimSendOutcome outcome;
    for (int attempt = 0; attempt <= send_retries; ++attempt) {
        if (attempt > 0) {
            m_transport->wait(retry_wait);
        }
        outcome = m_transport->send_message(m_window, m_message, m_atom, 0, send_timeout);
        if (outcome.status == platform::SimSendStatus::answered) {
            break;
        }
    }
    if (outcome.status != platform::SimSendStatus::answered) {
        // The destinations are dropped on failure as well, so no pointer to a caller's buffer
        // outlives this call and the next queue's tokens start at 1 again.
        m_destinations.clear();
        // The last attempt's status alone picks the code, whatever the earlier attempts gave.
        result = outcome.status == platform::SimSendStatus::failed ? FsuipcResult::send_failed
                                                                   : FsuipcResult::timed_out;
        return false;
    }
    if (outcome.answer != 1) {
        m_destinations.clear();
        result = FsuipcResult::bad_answer;
        return false;
    }
    const bool delivered = deliver_answers();
    m_destinations.clear();
    if (delivered) {
        result = FsuipcResult::ok;
    }
    return delivered;
}

// The block now holds what the simulator left there, so every field is outside data: the walk
// stays inside the block and copies a read only into the buffer queued under its index, and only
// as many bytes as were queued for it.
bool FsuipcClient::deliver_answers() {
    base::LittleEndianReader reader(std::span<const std::uint8_t>(m_view, fsuipc_block_size));
    while (true) {
        const std::optional<std::uint32_t> type = reader.u32();
        if (!type) {
            return false;
        }
        if (*type == request_end) {
            return true;
        }
        if (*type != request_read && *type != request_write) {
            return false;
        }
        const std::optional<std::uint32_t> offset = reader.u32();
        const std::optional<std::uint32_t> size = reader.u32();
        // A write has no token field, so it gets 0, which lets one check cover both kinds and
        // skips the copy below.
        const std::optional<std::uint32_t> token =
            *type == request_read ? reader.u32() : std::optional<std::uint32_t>{0};
        if (!offset || !size || !token || *size > reader.remaining()) {
            return false;
        }
        if (*type == request_read && *token != 0 && *size != 0) {
            // The token is 1-based, hence the - 1. The size must equal the queued one, since that
            // is how much room the buffer has. Reads already copied before a bad entry stay
            // copied, so a false result can leave some buffers filled.
            if (*token > m_destinations.size() || m_destinations[*token - 1].size != *size) {
                return false;
            }
            std::memcpy(m_destinations[*token - 1].buffer, m_view + reader.position(), *size);
        }
        // Steps over the data of reads and writes alike. An entry of size 0 still moves the walk
        // on by its header, so the loop ends at the block's end at the latest.
        if (!reader.seek(reader.position() + *size)) {
            return false;
        }
    }
}

// Each handle is released if it is held and then zeroed, so this works on a half-finished open and
// does nothing the second time. The view is unmapped before its block is closed. The versions are
// kept.
void FsuipcClient::fsuipc_close() {
    m_window = 0;
    m_window_is_fs98main = false;
    m_message = 0;
    m_next = 0;
    m_destinations.clear();
    if (m_atom != 0) {
        m_transport->delete_atom(m_atom);
        m_atom = 0;
    }
    if (m_view != nullptr) {
        m_transport->unmap_block(m_view);
        m_view = nullptr;
    }
    if (m_block != 0) {
        m_transport->close_block(m_block);
        m_block = 0;
    }
}

} // namespace velquist::simlink
