// SPDX-License-Identifier: GPL-3.0-or-later
#include "fsuipc-sim/offset_space.h"

#include "base/little_endian.h"

#include <algorithm>

namespace velquist::fsuipc_sim {

// Typed values are kept as little-endian bytes in one fixed array. The setters serialise through
// LittleEndianWriter and hand the bytes to put, while the getters fetch theirs through read, so
// these two loops hold the bounds check for all access. A value that crosses the end keeps the
// bytes that fit and loses the rest: put_u32 at 0xFFFE stores its two low bytes.
void OffsetSpace::put(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size() && offset + i < size; ++i) {
        m_bytes[offset + i] = bytes[i];
    }
}

void OffsetSpace::put_u16(std::uint32_t offset, std::uint16_t value) {
    base::LittleEndianWriter writer;
    writer.u16(value);
    put(offset, writer.data());
}

void OffsetSpace::put_u32(std::uint32_t offset, std::uint32_t value) {
    base::LittleEndianWriter writer;
    writer.u32(value);
    put(offset, writer.data());
}

void OffsetSpace::put_i32(std::uint32_t offset, std::int32_t value) {
    base::LittleEndianWriter writer;
    writer.i32(value);
    put(offset, writer.data());
}

std::uint16_t OffsetSpace::get_u16(std::uint32_t offset) const {
    std::array<std::uint8_t, 2> bytes{};
    read(offset, bytes);
    return base::LittleEndianReader(bytes).u16().value_or(0);
}

std::uint32_t OffsetSpace::get_u32(std::uint32_t offset) const {
    std::array<std::uint8_t, 4> bytes{};
    read(offset, bytes);
    return base::LittleEndianReader(bytes).u32().value_or(0);
}

void OffsetSpace::read(std::uint32_t offset, std::span<std::uint8_t> out) const {
    // Zeroed first because the loop stops at the end of the space; otherwise the tail of `out`
    // would keep the caller's old bytes.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    for (std::size_t i = 0; i < out.size() && offset + i < size; ++i) {
        out[i] = m_bytes[offset + i];
    }
}

} // namespace velquist::fsuipc_sim
