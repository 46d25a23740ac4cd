// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/little_endian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velquist::base {

// Reads a stored record field by field and remembers the first failure, so that a record reads
// as one sequence and is judged whole once at its end. A field that cannot be read is left empty.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> bytes)
        : m_in(bytes) {}

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }
    std::size_t remaining() const { return m_in.remaining(); }

    void text(std::string& field) { field = take(m_in.text16()).value_or(""); }
    void u8(std::uint8_t& field) { field = take(m_in.u8()).value_or(0); }
    void i16(std::int16_t& field) { field = take(m_in.i16()).value_or(0); }
    void u16(std::uint16_t& field) { field = take(m_in.u16()).value_or(0); }
    void u32(std::uint32_t& field) { field = take(m_in.u32()).value_or(0); }
    void i32(std::int32_t& field) { field = take(m_in.i32()).value_or(0); }
    void f64(double& field) { field = take(m_in.f64()).value_or(0.0); }

private:
    template <typename V> std::optional<V> take(std::optional<V> value) {
        m_ok = m_ok && value.has_value();
        return value;
    }

    LittleEndianReader m_in;
    bool m_ok = true;
};

} // namespace velquist::base
