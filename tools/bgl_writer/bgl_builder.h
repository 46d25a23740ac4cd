// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velquist::bgl_writer {

// Layout the builder writes: a 160-byte file header (signature at 118, header value at 144,
// facility position at 156), the facility section's blocks, an 8-byte zero block that ends the
// chain, then the record groups, each a 16-byte group header followed by its record bytes.
inline constexpr std::int32_t bgl_header_size = 160;

// One name-list entry: type, length, kind, group position, name.
struct BglEntry {
    std::int32_t type = 0x30002;
    std::int32_t kind = 0x50001;
    std::string name{};
    // The group whose position the entry gives (an index into the builder's groups); without one
    // the entry gives `position` as it is.
    std::optional<std::size_t> group{};
    std::int32_t position = 0;
    // The length field; by default the name's size + 8.
    std::optional<std::int32_t> length{};
};

// A record group: the 16-byte header (the walk tests words 0 and 8) and the records after it.
struct BglGroup {
    std::int32_t word0 = 1;
    std::int32_t word4 = 0;
    std::int32_t word8 = 1;
    std::int32_t word12 = 0;
    std::vector<std::uint8_t> records{};
};

// A facility-section block. A name list (id 0x30001) holds 12 unused bytes, the entry count field
// and its entries; `extra` bytes follow the entries. Any other id gets only `extra` as payload.
struct BglBlock {
    std::int32_t id = 0x30001;
    std::vector<BglEntry> entries{};
    // The entry count field; by default the number of entries.
    std::optional<std::int32_t> count{};
    // The size field; by default the number of payload bytes written.
    std::optional<std::int32_t> size{};
    std::vector<std::uint8_t> extra{};
};

// Builds whole BGL files in memory for tests and generators. The defaults give a sound file; the
// public fields and setters make damaged or unusual ones.
class BglBuilder {
public:
    // A group with `records` (the bytes after its 16-byte header) and an airport entry naming it
    // in the first name-list block.
    BglBuilder& add_airport(std::string name, std::vector<std::uint8_t> records);

    // Adds a group and gives its index for BglEntry::group.
    std::size_t add_group(BglGroup group);
    BglBuilder& add_block(BglBlock block);
    // The block at `index`, name-list blocks added up to it as needed.
    BglBlock& block(std::size_t index);

    BglBuilder& signature(std::uint32_t value);
    BglBuilder& header_value(std::int32_t value);
    // Overrides the facility position; by default it is the header size.
    BglBuilder& facility_position(std::int32_t value);

    // The position at which group `index` starts in the built file.
    std::int32_t group_position(std::size_t index) const;

    std::vector<std::uint8_t> build() const;

private:
    std::vector<std::uint8_t> section_bytes() const;

    std::uint32_t m_signature = 0x87654321;
    std::int32_t m_header_value = 1;
    std::optional<std::int32_t> m_facility_position;
    std::vector<BglBlock> m_blocks;
    std::vector<BglGroup> m_groups;
};

// A record frame: id, size (the payload's length), payload.
std::vector<std::uint8_t> bgl_record(std::int32_t id, const std::vector<std::uint8_t>& payload);

// A magdec.bgl: the table position at offset 110 (`table_pos`; at least 114), 8 unused bytes at
// it and the values in grid index order after them.
std::vector<std::uint8_t> build_magdec(const std::vector<std::int16_t>& values,
                                       std::int32_t table_pos = 0x80);

} // namespace velquist::bgl_writer
