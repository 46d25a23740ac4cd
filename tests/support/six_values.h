// SPDX-License-Identifier: GPL-3.0-or-later
// The six values of the live refresh, read as the chart reads them: each in its own exchange.
#pragma once

#include "simlink/fsuipc_client.h"

#include <array>
#include <cstdint>
#include <tuple>

namespace velquist::testing {

struct SixValues {
    std::int32_t latitude = 0;
    std::int32_t longitude = 0;
    std::int32_t heading = 0;
    std::uint16_t qnh = 0;
    std::uint16_t wind_direction = 0;
    std::uint16_t wind_speed = 0xFFFF;
};

inline bool read_six_values(simlink::FsuipcClient& client, SixValues& values,
                            simlink::FsuipcResult& result) {
    const std::array<std::tuple<std::uint32_t, std::uint32_t, void*>, 6> reads{{
        {0x0564, 4, &values.latitude},
        {0x056C, 4, &values.longitude},
        {0x0580, 4, &values.heading},
        {0x0EC6, 2, &values.qnh},
        {0x04DA, 2, &values.wind_direction},
        {0x04D8, 2, &values.wind_speed},
    }};
    for (const auto& [offset, size, destination] : reads) {
        if (!client.fsuipc_read(offset, size, destination, result) ||
            !client.fsuipc_process(result)) {
            return false;
        }
    }
    return true;
}

} // namespace velquist::testing
