// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velquist::fsuipc_sim {

// The simulator's numbered offsets as the stand-in serves them: 64 KiB of little-endian values.
// Reads of bytes past the end give zeros.
class OffsetSpace {
public:
    static constexpr std::size_t size = 0x10000;

    void put_u16(std::uint32_t offset, std::uint16_t value);
    void put_u32(std::uint32_t offset, std::uint32_t value);
    void put_i32(std::uint32_t offset, std::int32_t value);
    std::uint16_t get_u16(std::uint32_t offset) const;
    std::uint32_t get_u32(std::uint32_t offset) const;

    // Fills `out` with the bytes from `offset` on.
    void read(std::uint32_t offset, std::span<std::uint8_t> out) const;

private:
    void put(std::uint32_t offset, std::span<const std::uint8_t> bytes);

    std::array<std::uint8_t, size> m_bytes{};
};

} // namespace velquist::fsuipc_sim
