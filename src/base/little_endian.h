// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

// Appends little-endian values to a growing byte buffer. The buffer grows ahead of what is written
// (by doubling, or by what reserve foresaw) and the writer counts what it holds, so that a record
// written field by field costs one comparison per field; the fixed-width writes are defined here
// for that reason.
class LittleEndianWriter {
public:
    LittleEndianWriter() = default;
    // Writes on behind the bytes `bytes` already holds, so that records go straight into one
    // buffer.
    explicit LittleEndianWriter(std::vector<std::uint8_t> bytes)
        : m_data(std::move(bytes))
        , m_size(m_data.size()) {}

    void u8(std::uint8_t value) { unsigned_value(value, 1); }
    void u16(std::uint16_t value) { unsigned_value(value, 2); }
    void i16(std::int16_t value) { u16(std::bit_cast<std::uint16_t>(value)); }
    void u32(std::uint32_t value) { unsigned_value(value, 4); }
    void i32(std::int32_t value) { u32(std::bit_cast<std::uint32_t>(value)); }
    void f64(double value) { unsigned_value(std::bit_cast<std::uint64_t>(value), 8); }
    void bytes(std::string_view data);
    // A u16 length followed by the characters; texts longer than 65535 bytes are cut there.
    void text16(std::string_view text);
    // Overwrites four bytes already written at `offset`.
    void patch_i32(std::size_t offset, std::int32_t value);
    // Room for `count` more bytes, so that a buffer whose size is foreseen grows once.
    void reserve(std::size_t count);

    std::span<const std::uint8_t> data() const { return {m_data.data(), m_size}; }
    std::vector<std::uint8_t> take();
    std::size_t size() const { return m_size; }

private:
    // `count` bytes behind what was written, to be written next.
    std::uint8_t* extend(std::size_t count) {
        if (m_data.size() - m_size < count) {
            grow(count);
        }
        std::uint8_t* out = m_data.data() + m_size;
        m_size += count;
        return out;
    }
    void grow(std::size_t count);
    void unsigned_value(std::uint64_t value, std::size_t width) {
        std::uint8_t* out = extend(width);
        if constexpr (std::endian::native == std::endian::little) {
            // The value's first bytes are its low ones: one store for the whole field.
            std::memcpy(out, &value, width);
        } else {
            for (std::size_t i = 0; i < width; ++i) {
                out[i] = static_cast<std::uint8_t>(value >> (8 * i));
            }
        }
    }

    std::vector<std::uint8_t> m_data;
    std::size_t m_size = 0;
};

} // namespace velquist::base
