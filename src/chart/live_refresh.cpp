// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/live_refresh.h"

#include "base/little_endian.h"
#include "chart/active_runway.h"
#include "chart/live_values.h"
#include "simlink/fsuipc_client.h"

#include <array>
#include <span>

namespace velquist::chart {

namespace {

constexpr std::uint32_t offset_latitude = 0x0564;
constexpr std::uint32_t offset_longitude = 0x056C;
constexpr std::uint32_t offset_heading = 0x0580;
constexpr std::uint32_t offset_altimeter = 0x0EC6;
constexpr std::uint32_t offset_wind_direction = 0x04DA;
constexpr std::uint32_t offset_wind_speed = 0x04D8;

// One value in an exchange of its own.
bool exchange(simlink::FsuipcClient& client, std::uint32_t offset, std::span<std::uint8_t> bytes) {
    simlink::FsuipcResult result = simlink::FsuipcResult::ok;
    return client.fsuipc_read(offset, static_cast<std::uint32_t>(bytes.size()), bytes.data(),
                              result) &&
           client.fsuipc_process(result);
}

// The simulator's offsets are little-endian whatever the host is, so the bytes are decoded
// rather than landed in an integer.
std::optional<std::int32_t> read_i32(simlink::FsuipcClient& client, std::uint32_t offset) {
    std::array<std::uint8_t, 4> bytes{};
    if (!exchange(client, offset, bytes)) {
        return std::nullopt;
    }
    return base::LittleEndianReader(bytes).i32();
}

std::optional<std::uint16_t> read_u16(simlink::FsuipcClient& client, std::uint32_t offset) {
    std::array<std::uint8_t, 2> bytes{};
    if (!exchange(client, offset, bytes)) {
        return std::nullopt;
    }
    return base::LittleEndianReader(bytes).u16();
}

LiveReading failed(LiveReading reading, LiveValue value) {
    reading.failed_at = value;
    return reading;
}

} // namespace

LiveReading read_live_values(simlink::FsuipcClient& client, AircraftState& aircraft,
                             std::uint8_t altimeter_units,
                             const airportdb::AirportRecord& airport) {
    LiveReading reading;
    const std::optional<std::int32_t> latitude = read_i32(client, offset_latitude);
    if (!latitude) {
        return failed(reading, LiveValue::latitude);
    }
    aircraft.latitude = latitude_from_raw(*latitude);

    const std::optional<std::int32_t> longitude = read_i32(client, offset_longitude);
    if (!longitude) {
        return failed(reading, LiveValue::longitude);
    }
    aircraft.longitude = longitude_from_raw(*longitude);
    aircraft.located = true;

    const std::optional<std::int32_t> heading = read_i32(client, offset_heading);
    if (!heading) {
        return failed(reading, LiveValue::heading);
    }
    aircraft.heading = heading_from_raw(*heading);

    const std::optional<std::uint16_t> altimeter = read_u16(client, offset_altimeter);
    if (!altimeter) {
        return failed(reading, LiveValue::altimeter);
    }
    aircraft.altimeter = altimeter_from_raw(*altimeter, altimeter_units);
    reading.altimeter_label = altimeter_label(aircraft.altimeter);

    const std::optional<std::uint16_t> wind_direction = read_u16(client, offset_wind_direction);
    if (!wind_direction) {
        return failed(reading, LiveValue::wind_direction);
    }
    const std::optional<std::uint16_t> wind_speed = read_u16(client, offset_wind_speed);
    if (!wind_speed) {
        return failed(reading, LiveValue::wind_speed);
    }
    reading.runway_label = active_runway_label(
        active_runway(airport, *wind_speed, wind_direction_from_raw(*wind_direction)));
    return reading;
}

} // namespace velquist::chart
