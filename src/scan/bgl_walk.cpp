// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/bgl_walk.h"

#include <algorithm>
#include <limits>

namespace velquist::scan {

namespace {

// Counts failures for one walk. The first failure after the first airport entry is absorbed;
// any failure before it, and any second one, ends the walk.
class FailureRule {
public:
    void airport_entry_met() { m_airport_met = true; }
    bool absorb() {
        if (!m_airport_met || m_absorbed) {
            return false;
        }
        m_absorbed = true;
        return true;
    }

private:
    bool m_airport_met = false;
    bool m_absorbed = false;
};

// A name-list entry of type 0x30002; false is a failure of the walk.
bool name_entry(const BglImage& image, std::int64_t entry, std::int64_t length, std::int32_t kind,
                std::int32_t group, const AirportHandler& handler, FailureRule& failures) {
    const std::int64_t name_count = length - 8;
    if (name_count < std::numeric_limits<std::int16_t>::min() ||
        name_count > std::numeric_limits<std::int16_t>::max()) {
        return false;
    }
    if (kind != bgl_airport_kind) {
        return true;
    }
    failures.airport_entry_met();
    if (group <= 0 || read_word(image, group) != 1 ||
        read_word(image, std::int64_t{group} + 8) != 1) {
        return true;
    }
    // Read only for the handler: the text is not needed otherwise, and skipping it keeps the walk's
    // cost to the entries it hands on.
    const auto name_pos =
        std::min<std::int64_t>(entry + 16, std::numeric_limits<std::int32_t>::max());
    const std::string name = read_text(image, static_cast<std::int32_t>(name_pos),
                                       static_cast<std::int16_t>(name_count));
    return handler(image, group, name);
}

} // namespace

bool facility_section_present(const BglImage& image) {
    return read_i32(image, bgl_header_value_pos) == 1 && read_i32(image, bgl_facility_pos) > 0;
}

// Damaged files are walked to an end in bounded work: the block chain stops when a block would
// not move forward or lies past the image; a block's entries stop when an entry would not move
// forward, lies past the image, or does not lie beyond every entry examined before it. A sound file
// never meets the last rule (its entries come in file order), and it keeps overlapping blocks from
// handing the same entry, and so the same airport, twice.
bool walk_bgl_image(const BglImage& image, const AirportHandler& handler) {
    if (!facility_section_present(image)) {
        return true;
    }
    const std::int32_t section = read_i32(image, bgl_facility_pos);
    const std::int64_t end = image.file_length();
    FailureRule failures;
    std::int64_t last_entry = -1;
    std::int64_t last_step = 0;
    std::int64_t block = section;
    while (block <= end && read_word(image, block) == bgl_name_list_id) {
        const std::int64_t block_step = static_cast<std::int64_t>(read_word(image, block + 4)) + 8;
        const std::int64_t count = read_word(image, block + 20);
        std::int64_t rel = 0;
        for (std::int64_t i = 0; i <= count; ++i) {
            const std::int64_t entry = block + 24 + rel;
            if (entry > end || entry <= last_entry) {
                break;
            }
            last_entry = entry;
            const std::int32_t type = read_word(image, entry);
            const std::int64_t length = read_word(image, entry + 4);
            const std::int32_t kind = read_word(image, entry + 8);
            const std::int32_t group = read_word(image, entry + 12);
            bool failed = length + 8 > std::numeric_limits<std::int32_t>::max();
            if (!failed) {
                last_step = length + 8;
                if (type == bgl_name_entry_type) {
                    failed = !name_entry(image, entry, length, kind, group, handler, failures);
                }
            }
            if (failed && !failures.absorb()) {
                return false;
            }
            if (last_step <= 0) {
                break;
            }
            rel += last_step;
        }
        if (block_step <= 0) {
            break;
        }
        block += block_step;
    }
    return true;
}

} // namespace velquist::scan
