// SPDX-License-Identifier: GPL-3.0-or-later
#include "fsuipc-sim/request_block.h"

#include "base/little_endian.h"

namespace velquist::fsuipc_sim {

namespace {

// Walks the requests packed in a block and carries them out in place: read data is copied into the
// block behind its own header, write data is handed to the sink. A request is recorded once it has
// been carried out, so the list matches what was done even when the walk stops early.
constexpr std::size_t read_header = 16;
constexpr std::size_t write_header = 12;

} // namespace

BlockService serve_block(std::span<std::uint8_t> block, const OffsetSpace& space,
                         const WriteSink& on_write) {
    BlockService service;
    base::LittleEndianReader reader(block);
    while (true) {
        const std::size_t start = reader.position();
        const std::optional<std::uint32_t> type = reader.u32();
        // A block that runs out without an end marker leaves `complete` false.
        if (!type) {
            return service;
        }
        if (*type == static_cast<std::uint32_t>(RequestType::end)) {
            service.complete = true;
            return service;
        }
        const bool is_read = *type == static_cast<std::uint32_t>(RequestType::read);
        if (!is_read && *type != static_cast<std::uint32_t>(RequestType::write)) {
            return service;
        }
        const std::optional<std::uint32_t> offset = reader.u32();
        const std::optional<std::uint32_t> size = reader.u32();
        if (!offset || !size) {
            return service;
        }
        // A read header has four bytes more than the three fields parsed above, and they are
        // skipped unread. A 4-byte read at 0 has its data at 16 and the next request at 20.
        const std::size_t data = start + (is_read ? read_header : write_header);
        // The first test keeps the subtraction from wrapping below zero.
        if (data > block.size() || *size > block.size() - data) {
            return service;
        }
        if (is_read) {
            space.read(*offset, block.subspan(data, *size));
        } else {
            on_write(*offset, block.subspan(data, *size));
        }
        service.requests.push_back({static_cast<RequestType>(*type), *offset, *size});
        if (!reader.seek(data + *size)) {
            return service;
        }
    }
}

} // namespace velquist::fsuipc_sim
