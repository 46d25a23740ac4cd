// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/little_endian.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace velquist::base {

std::optional<std::uint64_t> LittleEndianReader::unsigned_value(std::size_t width) {
    if (width > remaining()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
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

// Appended from a local copy, so the new bytes are not cleared before they are written.
void LittleEndianWriter::unsigned_value(std::uint64_t value, std::size_t width) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < width && i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    m_data.insert(m_data.end(), bytes.begin(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(std::min(width, bytes.size())));
}

void LittleEndianWriter::u8(std::uint8_t value) {
    unsigned_value(value, 1);
}
void LittleEndianWriter::u16(std::uint16_t value) {
    unsigned_value(value, 2);
}
void LittleEndianWriter::i16(std::int16_t value) {
    u16(std::bit_cast<std::uint16_t>(value));
}
void LittleEndianWriter::u32(std::uint32_t value) {
    unsigned_value(value, 4);
}
void LittleEndianWriter::i32(std::int32_t value) {
    u32(std::bit_cast<std::uint32_t>(value));
}
void LittleEndianWriter::f64(double value) {
    unsigned_value(std::bit_cast<std::uint64_t>(value), 8);
}

void LittleEndianWriter::bytes(std::string_view data) {
    m_data.insert(m_data.end(), data.begin(), data.end());
}

void LittleEndianWriter::text16(std::string_view text) {
    const auto cut = text.substr(0, 0xFFFF);
    u16(static_cast<std::uint16_t>(cut.size()));
    bytes(cut);
}

void LittleEndianWriter::patch_i32(std::size_t offset, std::int32_t value) {
    const auto raw = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4 && offset + i < m_data.size(); ++i) {
        m_data[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
}

} // namespace velquist::base
