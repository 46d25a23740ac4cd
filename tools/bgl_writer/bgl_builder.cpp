// SPDX-License-Identifier: GPL-3.0-or-later
#include "bgl_writer/bgl_builder.h"

#include "base/little_endian.h"

#include <stdexcept>

namespace velquist::bgl_writer {

namespace {

// Assembles a BGL file in memory from blocks and record groups, and frames single records and the
// magdec table. Entries in the blocks give positions of groups that come later in the file, so
// block_size works out sizes before anything is written and group_position adds them up.
// section_bytes therefore has to write exactly the bytes that block_size counts. Overridden count,
// size and length fields change only the value written, not the layout, so computed positions hold
// in deliberately damaged files too.
constexpr std::int32_t name_list_id = 0x30001;
constexpr std::size_t group_header_size = 16;
constexpr std::size_t chain_end_size = 8;

std::size_t entry_size(const BglEntry& entry) {
    // Type, length, kind and position take 16 bytes. The name "ABC" makes an entry of 19 bytes,
    // while its length field defaults to 11 because it leaves out the type and itself.
    return 16 + entry.name.size();
}

std::size_t block_size(const BglBlock& block) {
    std::size_t size = 8 + block.extra.size();
    if (block.id == name_list_id) {
        // The 12 unused bytes and the 4-byte entry count.
        size += 16;
        for (const BglEntry& entry : block.entries) {
            size += entry_size(entry);
        }
    }
    return size;
}

std::int32_t to_field(std::size_t value) {
    if (value > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("BGL builder: file too large for 32-bit positions");
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

BglBuilder& BglBuilder::add_airport(std::string name, std::vector<std::uint8_t> records) {
    BglGroup group;
    group.records = std::move(records);
    BglEntry entry;
    entry.name = std::move(name);
    // Only the index is kept. The position is worked out in section_bytes, so blocks and groups
    // added later still shift it correctly.
    entry.group = add_group(std::move(group));
    block(0).entries.push_back(std::move(entry));
    return *this;
}

std::size_t BglBuilder::add_group(BglGroup group) {
    m_groups.push_back(std::move(group));
    return m_groups.size() - 1;
}

BglBuilder& BglBuilder::add_block(BglBlock block) {
    m_blocks.push_back(std::move(block));
    return *this;
}

// The reference lasts until the next block is added, as growth of the vector may move the blocks.
BglBlock& BglBuilder::block(std::size_t index) {
    while (m_blocks.size() <= index) {
        m_blocks.emplace_back();
    }
    return m_blocks[index];
}

BglBuilder& BglBuilder::signature(std::uint32_t value) {
    m_signature = value;
    return *this;
}

BglBuilder& BglBuilder::header_value(std::int32_t value) {
    m_header_value = value;
    return *this;
}

BglBuilder& BglBuilder::facility_position(std::int32_t value) {
    m_facility_position = value;
    return *this;
}

std::int32_t BglBuilder::group_position(std::size_t index) const {
    if (index >= m_groups.size()) {
        throw std::out_of_range("BGL builder: no such group");
    }
    // With a single block holding the one entry "ABC", group 0 starts at 160 + 8 + (8 + 16 + 19) =
    // 211.
    std::size_t pos = bgl_header_size + chain_end_size;
    for (const BglBlock& b : m_blocks) {
        pos += block_size(b);
    }
    for (std::size_t i = 0; i < index; ++i) {
        pos += group_header_size + m_groups[i].records.size();
    }
    return to_field(pos);
}

std::vector<std::uint8_t> BglBuilder::section_bytes() const {
    base::LittleEndianWriter out;
    for (const BglBlock& b : m_blocks) {
        out.i32(b.id);
        // The size field leaves out the 8 bytes of id and size in front of the payload.
        out.i32(b.size.value_or(to_field(block_size(b) - 8)));
        if (b.id == name_list_id) {
            out.bytes(std::string(12, '\0'));
            out.i32(b.count.value_or(to_field(b.entries.size())));
            for (const BglEntry& entry : b.entries) {
                out.i32(entry.type);
                out.i32(entry.length.value_or(to_field(entry.name.size() + 8)));
                out.i32(entry.kind);
                // An index without a group makes group_position throw std::out_of_range, which
                // ends the build.
                out.i32(entry.group ? group_position(*entry.group) : entry.position);
                out.bytes(entry.name);
            }
        }
        out.bytes(std::string(b.extra.begin(), b.extra.end()));
    }
    out.bytes(std::string(chain_end_size, '\0'));
    return out.take();
}

std::vector<std::uint8_t> BglBuilder::build() const {
    base::LittleEndianWriter out;
    out.bytes(std::string(bgl_header_size, '\0'));
    out.patch_i32(118, static_cast<std::int32_t>(m_signature));
    out.patch_i32(144, m_header_value);
    // An override changes this field alone; the section is still written directly after the
    // header.
    out.patch_i32(156, m_facility_position.value_or(bgl_header_size));
    std::vector<std::uint8_t> file = out.take();
    const std::vector<std::uint8_t> section = section_bytes();
    file.insert(file.end(), section.begin(), section.end());
    for (const BglGroup& group : m_groups) {
        base::LittleEndianWriter head;
        head.i32(group.word0);
        head.i32(group.word4);
        head.i32(group.word8);
        head.i32(group.word12);
        file.insert(file.end(), head.data().begin(), head.data().end());
        file.insert(file.end(), group.records.begin(), group.records.end());
    }
    return file;
}

std::vector<std::uint8_t> bgl_record(std::int32_t id, const std::vector<std::uint8_t>& payload) {
    base::LittleEndianWriter out;
    out.i32(id);
    out.i32(to_field(payload.size()));
    std::vector<std::uint8_t> record = out.take();
    record.insert(record.end(), payload.begin(), payload.end());
    return record;
}

std::vector<std::uint8_t> build_magdec(const std::vector<std::int16_t>& values,
                                       std::int32_t table_pos) {
    // The pointer fills bytes 110 to 113, so 114 is the first free position. The test also stops
    // negative values before the cast to an unsigned size below.
    if (table_pos < 114) {
        throw std::invalid_argument("BGL builder: magdec table inside the pointer at 110");
    }
    base::LittleEndianWriter out;
    // Zeros up to the first value: with the default position 0x80 the values start at byte 136.
    out.bytes(std::string(static_cast<std::size_t>(table_pos) + 8, '\0'));
    out.patch_i32(110, table_pos);
    for (const std::int16_t value : values) {
        out.i16(value);
    }
    return out.take();
}

} // namespace velquist::bgl_writer
