// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/little_endian.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velquist::base {

// Converts between a byte buffer and typed values, lowest byte first. The numeric reads go through
// unsigned_value, which compares the width with the bytes left before it touches the cursor, and
// the signed and floating reads reuse the bits of the unsigned result. In the writer, m_size
// counts the bytes written while m_data.size() is the room already made, so the two can differ
// until take trims the buffer.
std::optional<std::uint64_t> LittleEndianReader::unsigned_value(std::size_t width) {
    if (width > remaining()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // The cast to 64 bits has to come before the shift, because a byte promotes only to int
        // and f64 shifts by up to 56. Bytes 34 12 give 0x34 | 0x1200 = 0x1234.
        value |= static_cast<std::uint64_t>(m_bytes[m_pos + i]) << (8 * i);
    }
    m_pos += width;
    return value;
}

std::optional<std::uint8_t> LittleEndianReader::u8() {
    const auto v = unsigned_value(1);
    return v ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*v)) : std::nullopt;
}

std::optional<std::uint16_t> LittleEndianReader::u16() {
    const auto v = unsigned_value(2);
    return v ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*v)) : std::nullopt;
}

std::optional<std::int16_t> LittleEndianReader::i16() {
    const auto v = u16();
    return v ? std::optional<std::int16_t>(std::bit_cast<std::int16_t>(*v)) : std::nullopt;
}

std::optional<std::uint32_t> LittleEndianReader::u32() {
    const auto v = unsigned_value(4);
    return v ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*v)) : std::nullopt;
}

std::optional<std::int32_t> LittleEndianReader::i32() {
    const auto v = u32();
    return v ? std::optional<std::int32_t>(std::bit_cast<std::int32_t>(*v)) : std::nullopt;
}

std::optional<double> LittleEndianReader::f64() {
    const auto v = unsigned_value(8);
    return v ? std::optional<double>(std::bit_cast<double>(*v)) : std::nullopt;
}

std::optional<std::string> LittleEndianReader::bytes(std::size_t count) {
    if (count > remaining()) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_pos), count);
    m_pos += count;
    return text;
}

std::optional<std::string> LittleEndianReader::text16() {
    // By the time the characters turn out to be too few, u16 has already moved past the length, so
    // the start is kept to undo that step too.
    const std::size_t start = m_pos;
    const auto length = u16();
    if (!length) {
        return std::nullopt;
    }
    auto text = bytes(*length);
    if (!text) {
        m_pos = start;
    }
    return text;
}

bool LittleEndianReader::seek(std::size_t offset) {
    if (offset > m_bytes.size()) {
        return false;
    }
    m_pos = offset;
    return true;
}

void LittleEndianWriter::grow(std::size_t count) {
    // With 8 of 8 bytes used and 2 wanted this makes 16, not 10; the sum wins when one write is
    // larger than doubling allows, or when the buffer is still empty.
    m_data.resize(std::max(m_size + count, 2 * m_data.size()));
}

void LittleEndianWriter::reserve(std::size_t count) {
    if (m_data.size() - m_size < count) {
        m_data.resize(m_size + count);
    }
}

std::vector<std::uint8_t> LittleEndianWriter::take() {
    m_data.resize(m_size);
    m_size = 0;
    return std::move(m_data);
}

void LittleEndianWriter::bytes(std::string_view data) {
    if (!data.empty()) {
        std::memcpy(extend(data.size()), data.data(), data.size());
    }
}

void LittleEndianWriter::text16(std::string_view text) {
    // Cutting before the length is written keeps the u16 prefix equal to the number of characters
    // that follow.
    const auto cut = text.substr(0, 0xFFFF);
    u16(static_cast<std::uint16_t>(cut.size()));
    bytes(cut);
}

void LittleEndianWriter::patch_i32(std::size_t offset, std::int32_t value) {
    const auto raw = std::bit_cast<std::uint32_t>(value);
    // The bound is m_size, not the size of m_data, so bytes of a patch that fall past the written
    // data are dropped.
    for (std::size_t i = 0; i < 4 && offset + i < m_size; ++i) {
        m_data[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
}

} // namespace velquist::base
