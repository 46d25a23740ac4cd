// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::base {

// Reads little-endian values from a byte buffer. Every read is checked against what is left:
// a read that would pass the end fails (nullopt) and leaves the cursor where it was.
class LittleEndianReader {
public:
    explicit LittleEndianReader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes) {}

    std::optional<std::uint8_t> u8();
    std::optional<std::uint16_t> u16();
    std::optional<std::int16_t> i16();
    std::optional<std::uint32_t> u32();
    std::optional<std::int32_t> i32();
    std::optional<double> f64();
    // `count` single-byte characters, kept as they are.
    [[nodiscard]] std::optional<std::string> bytes(std::size_t count);
    // A u16 length followed by that many characters.
    std::optional<std::string> text16();

    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    // Moves to an absolute offset; false (and no move) when it lies past the end.
    [[nodiscard]] bool seek(std::size_t offset);

private:
    [[nodiscard]] std::optional<std::uint64_t> unsigned_value(std::size_t width);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// Appends little-endian values to a growing byte buffer.
class LittleEndianWriter {
public:
    void u8(std::uint8_t value);
    void u16(std::uint16_t value);
    void i16(std::int16_t value);
    void u32(std::uint32_t value);
    void i32(std::int32_t value);
    void f64(double value);
    void bytes(std::string_view data);
    // A u16 length followed by the characters; texts longer than 65535 bytes are cut there.
    void text16(std::string_view text);
    // Overwrites four bytes already written at `offset`.
    void patch_i32(std::size_t offset, std::int32_t value);

    const std::vector<std::uint8_t>& data() const { return m_data; }
    std::vector<std::uint8_t> take() { return std::move(m_data); }
    std::size_t size() const { return m_data.size(); }

private:
    void unsigned_value(std::uint64_t value, std::size_t width);

    std::vector<std::uint8_t> m_data;
};

} // namespace velquist::base
