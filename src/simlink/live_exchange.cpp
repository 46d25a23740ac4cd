// SPDX-License-Identifier: GPL-3.0-or-later
#include "simlink/live_exchange.h"

#include "base/little_endian.h"
#include "simlink/fsuipc_client.h"

#include <array>
#include <span>

namespace velquist::simlink {

namespace {

// Fetches the values of one refresh from the simulator, one request and answer at a time.
// read_live_exchange hands an offset to the reader of the right width, which has exchange queue
// and process it and then decodes the bytes. The first failure is recorded in failed_at, and that
// turns the remaining reads into no-ops.
constexpr std::uint32_t offset_latitude = 0x0564;
constexpr std::uint32_t offset_longitude = 0x056C;
constexpr std::uint32_t offset_heading = 0x0580;
constexpr std::uint32_t offset_altimeter = 0x0EC6;
constexpr std::uint32_t offset_wind_direction = 0x04DA;
constexpr std::uint32_t offset_wind_speed = 0x04D8;

// One value in an exchange of its own.
bool exchange(FsuipcClient& client, std::uint32_t offset, std::span<std::uint8_t> bytes) {
    FsuipcResult result = FsuipcResult::ok;
    // The read is only queued here; the bytes arrive during fsuipc_process, so the buffer must
    // live until both calls are done. If queuing fails, nothing is sent.
    return client.fsuipc_read(offset, static_cast<std::uint32_t>(bytes.size()), bytes.data(),
                              result) &&
           client.fsuipc_process(result);
}

// The simulator's offsets are little-endian whatever the host is, so the bytes are decoded
// rather than landed in an integer.
std::optional<std::int32_t> read_i32(FsuipcClient& client, std::uint32_t offset) {
    std::array<std::uint8_t, 4> bytes{};
    if (!exchange(client, offset, bytes)) {
        return std::nullopt;
    }
    // Low byte first: the bytes 10 27 00 00 in hexadecimal give 10000.
    return base::LittleEndianReader(bytes).i32();
}

std::optional<std::uint16_t> read_u16(FsuipcClient& client, std::uint32_t offset) {
    std::array<std::uint8_t, 2> bytes{};
    if (!exchange(client, offset, bytes)) {
        return std::nullopt;
    }
    return base::LittleEndianReader(bytes).u16();
}

} // namespace

RawLiveValues read_live_exchange(FsuipcClient& client) {
    RawLiveValues values;
    const auto read = [&](auto& field, LiveValue which, std::uint32_t offset, auto reader) {
        if (values.failed()) {
            return;
        }
        field = reader(client, offset);
        // Tests whether a value arrived, not what it is: a heading of 0 is a success.
        if (!field) {
            values.failed_at = which;
        }
    };
    read(values.latitude, LiveValue::latitude, offset_latitude, read_i32);
    read(values.longitude, LiveValue::longitude, offset_longitude, read_i32);
    read(values.heading, LiveValue::heading, offset_heading, read_i32);
    read(values.altimeter, LiveValue::altimeter, offset_altimeter, read_u16);
    read(values.wind_direction, LiveValue::wind_direction, offset_wind_direction, read_u16);
    read(values.wind_speed, LiveValue::wind_speed, offset_wind_speed, read_u16);
    return values;
}

} // namespace velquist::simlink
