// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim_transport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velquist::simlink {

// Result codes of the client; the numbers are part of the protocol's contract with its callers.
enum class FsuipcResult : std::uint32_t {
    ok = 0,
    already_open = 1,
    no_simulator = 2,
    message_registration_failed = 3,
    atom_failed = 4,
    block_exists = 5,
    block_not_mapped = 6,
    version_check_failed_uipcmain = 7,
    wrong_simulator_version = 8,
    not_open = 9,
    nothing_queued = 10,
    timed_out = 11,
    send_failed = 12,
    bad_answer = 13,
    version_check_failed_fs98main = 14,
    request_too_large = 15,
};

inline constexpr std::size_t fsuipc_block_size = 32768;
// Queued requests plus the end marker may not pass this, although the block is larger.
inline constexpr std::size_t fsuipc_queue_limit = 0x7F00;

// FSUIPC's numbers for the simulators it runs in; the link asks for one, or for any.
enum class FsuipcSimulator : std::uint32_t { Any = 0, Fs2002 = 6 };

// The program's side of FSUIPC: a shared block of requests that the simulator carries out when
// it receives the registered message. The process's one client is the simulator link's
// (sim_link.h), used on its thread only; tests build their own over a fake transport.
//
// The client throws nothing of its own; every operation lets the transport's
// platform::SimTransportUnavailable pass, and a client it interrupted is left for fsuipc_close.
class FsuipcClient {
public:
    explicit FsuipcClient(platform::SimTransport& transport)
        : m_transport(&transport) {}
    ~FsuipcClient();
    FsuipcClient(const FsuipcClient&) = delete;
    FsuipcClient& operator=(const FsuipcClient&) = delete;

    // Zeroes the state without releasing anything; called before fsuipc_open.
    void fsuipc_reset();
    [[nodiscard]] bool fsuipc_open(FsuipcSimulator requested_version, FsuipcResult& result);
    // Queues a read; `destination` receives `size` bytes at the next fsuipc_process.
    [[nodiscard]] bool fsuipc_read(std::uint32_t offset, std::uint32_t size, void* destination,
                                   FsuipcResult& result);
    // Queues a write of `size` bytes, copied from `source` now.
    [[nodiscard]] bool fsuipc_write(std::uint32_t offset, std::uint32_t size, const void* source,
                                    FsuipcResult& result);
    // Sends the queue, waits for the answer, delivers the reads and empties the queue.
    [[nodiscard]] bool fsuipc_process(FsuipcResult& result);
    // Releases everything; safe when not open.
    void fsuipc_close();

    bool is_open() const { return m_view != nullptr; }
    std::int32_t fsuipc_version() const { return m_fsuipc_version; }
    std::uint16_t simulator_version() const { return m_simulator_version; }

    // Puts another transport under the client; only while it is closed (false otherwise).
    [[nodiscard]] bool use_transport(platform::SimTransport& transport);

private:
    struct Destination {
        void* buffer;
        std::uint32_t size;
    };

    [[nodiscard]] bool fail_open(FsuipcResult code, FsuipcResult& result);
    [[nodiscard]] bool deliver_answers();

    platform::SimTransport* m_transport;
    platform::SimWindow m_window = 0;
    bool m_window_is_fs98main = false;
    platform::SimMessage m_message = 0;
    platform::SimAtom m_atom = 0;
    platform::SimBlock m_block = 0;
    std::uint8_t* m_view = nullptr;
    std::size_t m_next = 0;
    // The destination field of a queued read holds an index into this table (1-based), never an
    // address: the simulator hands the field back, and a value it made up must not become a
    // pointer.
    std::vector<Destination> m_destinations;
    std::int32_t m_fsuipc_version = 0;
    std::uint32_t m_signature = 0;
    std::uint16_t m_simulator_version = 0;
};

// "FSASMLIB:IPC:" + process id in upper-case hexadecimal + ":1": the block's and the atom's name.
std::string fsuipc_block_name(std::uint32_t process_id);

} // namespace velquist::simlink
