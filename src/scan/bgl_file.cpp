// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/bgl_file.h"

#include "scan/bgl_walk.h"

#include <bit>
#include <span>

namespace velquist::scan {

namespace {

// Reads up to `count` bytes at `offset` into the image behind its first `offset` bytes and ends
// the image there with its zero byte; false on a read error.
bool read_into(platform::RegularFile& file, BglImage& image, std::size_t offset,
               std::size_t count) {
    image.bytes.resize(offset + count + 1);
    const auto got = file.read_at(offset, std::span(image.bytes.data() + offset, count));
    if (!got) {
        return false;
    }
    image.bytes.resize(offset + *got + 1);
    image.bytes.back() = 0;
    return true;
}

bool signature_present(const BglImage& image) {
    return image.file_length() >= bgl_signature_pos + 4 &&
           std::bit_cast<std::uint32_t>(read_i32(image, bgl_signature_pos)) == bgl_signature;
}

} // namespace

static_assert(bgl_head_length >= bgl_facility_pos + 4 && bgl_head_length >= bgl_signature_pos + 4,
              "the header words lie within the head, so they read the same from it as from the "
              "whole file");

// The head is asked for whatever length the system gives, so that a file whose read fails (one
// that reports no length, say) counts as unreadable rather than as no BGL.
BglFileRead read_bgl_file(platform::RegularFile& file, BglImage& image) {
    const auto length = file.size();
    if (!length || !read_into(file, image, 0, bgl_head_length)) {
        return BglFileRead::Unreadable;
    }
    if (!signature_present(image)) {
        return BglFileRead::NotBgl;
    }
    if (!facility_section_present(image)) {
        return BglFileRead::NothingToWalk;
    }
    const auto got = static_cast<std::uint64_t>(image.file_length());
    if (got < bgl_head_length || *length <= got) {
        return BglFileRead::Walkable;
    }
    if (*length > max_bgl_file_length) {
        return BglFileRead::TooLarge;
    }
    if (!read_into(file, image, bgl_head_length,
                   static_cast<std::size_t>(*length - bgl_head_length))) {
        return BglFileRead::Unreadable;
    }
    return BglFileRead::Walkable;
}

} // namespace velquist::scan
