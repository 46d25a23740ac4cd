// SPDX-License-Identifier: GPL-3.0-or-later
#include "fsuipc-sim/stand_in_service.h"

#include "fsuipc-sim/request_block.h"
#include "fsuipc-sim/scripted_flight.h"

#include <cstdio>
#include <string>

namespace velquist::fsuipc_sim {

namespace {

// Answers one message at a time from an offset space that lives as long as the service. The
// constructor stores the version and signature once; each exchange then publishes the current
// state over the other values before serve_block copies from them into the sender's block.
// Printing decodes the same space afterwards, and the exchange count drives crash_due.
constexpr std::string_view message_name = "FSASMLIB:IPC";
constexpr std::uint32_t offset_fsuipc_version = 0x3304;
constexpr std::uint32_t offset_signature = 0x3308;

std::string describe_read(std::uint32_t offset, std::uint32_t size, const OffsetSpace& space) {
    char text[96];
    // The signed view turns the upper half of the range into negative values, so a longitude
    // stored as 0xC0000000 prints as -90.
    const auto as_i32 = static_cast<std::int32_t>(space.get_u32(offset));
    switch (offset) {
    case offset_latitude:
        std::snprintf(text, sizeof(text), "latitude %.6f", as_i32 * 90.0 / 10001750.0);
        break;
    case offset_longitude:
        std::snprintf(text, sizeof(text), "longitude %.6f", as_i32 * 360.0 / 4294967296.0);
        break;
    case offset_heading:
        std::snprintf(text, sizeof(text), "heading %.1f", as_i32 * 360.0 / 4294967296.0);
        break;
    case offset_qnh:
        std::snprintf(text, sizeof(text), "QNH %.2f mb", space.get_u16(offset) / 16.0);
        break;
    case offset_wind_direction:
        std::snprintf(text, sizeof(text), "wind from %.1f", space.get_u16(offset) * 360.0 / 65536);
        break;
    case offset_wind_speed:
        std::snprintf(text, sizeof(text), "wind %u kt", space.get_u16(offset));
        break;
    default:
        std::snprintf(text, sizeof(text), "0x%08X", space.get_u32(offset));
        break;
    }
    // The longest text is 27 characters: eight hexadecimal digits, ten decimal digits and nine
    // fixed ones.
    char where[32];
    std::snprintf(where, sizeof(where), "read 0x%04X/%u ", offset, size);
    return where + std::string(text);
}

void print_exchange(std::uint64_t number, std::string_view phase, const BlockService& service,
                    const OffsetSpace& space) {
    std::string line = "exchange " + std::to_string(number) + " (" + std::string(phase) + "):";
    for (const ServedRequest& request : service.requests) {
        if (request.type == RequestType::read) {
            line += " " + describe_read(request.offset, request.size, space) + ";";
        } else {
            char hex[32];
            std::snprintf(hex, sizeof(hex), " write 0x%04X/%u;", request.offset, request.size);
            line += hex;
        }
    }
    if (!service.complete) {
        line += " malformed block";
    }
    std::printf("%s\n", line.c_str());
    // Without the flush, output to a pipe would sit in the buffer and be lost when the process
    // dies without clean-up.
    std::fflush(stdout);
}

} // namespace

// The options are held by reference and must outlive the service. Version and signature are copied
// into the space here, so later changes to those two have no effect.
StandInService::StandInService(const StandInOptions& options)
    : m_options(options)
    , m_started(std::chrono::steady_clock::now()) {
    m_space.put_u32(offset_fsuipc_version, options.fsuipc_version);
    // With the defaults this is 0xFADE0006. Stored little-endian, the tag's bytes come to lie at
    // 0x330A.
    m_space.put_u32(offset_signature,
                    std::uint32_t{options.signature_tag} << 16 | options.simulator_version);
}

std::optional<std::uint64_t> StandInService::answer(const SimIncoming& incoming) {
    // Tested before --no-answer, so foreign messages and those without a block still get 0 at
    // once, and they do not count as exchanges.
    if (incoming.message_name != message_name || incoming.block.empty()) {
        return 0;
    }
    if (m_options.no_answer) {
        return std::nullopt;
    }
    const std::chrono::duration<double> running = std::chrono::steady_clock::now() - m_started;
    const FlightState state =
        m_options.holding
            ? held_flight_state(m_options.held)
            : flight_state_at(m_options.latitude, m_options.longitude,
                              m_options.start_at + running.count() * m_options.time_scale);
    // Published once before the walk, so all reads in one block see the same moment of the flight.
    publish_flight(state, m_space);
    // Writes are taken and not stored: the program's check-in at 0x330A lands on the upper half
    // of the signature, which must read the same on the next pass, and the served values come
    // from the script alone.
    const BlockService service =
        serve_block(incoming.block, m_space, [](std::uint32_t, std::span<const std::uint8_t>) {});
    // Malformed blocks count too, but exchanges left unanswered by --no-answer return before this
    // point.
    ++m_exchanges;
    if (m_options.print) {
        print_exchange(m_exchanges, state.phase, service, m_space);
    }
    return service.complete ? m_options.answer : 0;
}

bool StandInService::crash_due() const {
    // Zero switches the crash off.
    return m_options.crash_after != 0 && m_exchanges >= m_options.crash_after;
}

} // namespace velquist::fsuipc_sim
