// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzzers named in main() with the program's own encoders, so the
// seeds are the bytes the program writes:
//
//     build/fuzz/fuzz/seeds/make_fuzz_seeds fuzz
//
// Each corpus gets a few valid inputs and an edge case or two; other files there are kept.
#include "base/little_endian.h"
#include "platform/sim_transport_posix_frames.h"
#include "scan/magdec_file.h"
#include "settings/settings_record.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace velquist;

namespace {

using Bytes = std::vector<std::uint8_t>;

void write_seed(const fs::path& corpus, const std::string& name, const Bytes& bytes) {
    fs::create_directories(corpus);
    std::ofstream out(corpus / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void settings_seeds(const fs::path& corpus) {
    const Bytes fresh = settings::encode_settings(
        settings::default_settings("C:\\FS2002", settings::SimulatorVersion::Fs2002));
    write_seed(corpus, "first_run.cfg", fresh);

    settings::SettingsRecord scanned = settings::default_settings(
        "D:\\Games\\Flight Simulator 2002", settings::SimulatorVersion::Fs2002);
    scanned.airport_count = 23518;
    scanned.chart_width = -1;
    Bytes rewritten = settings::encode_settings(scanned);
    // Saving never truncates, so a shorter record can sit on the tail of a longer one.
    std::copy(fresh.begin(), fresh.end(), rewritten.begin());
    write_seed(corpus, "shorter_over_longer.cfg", rewritten);

    write_seed(corpus, "empty_texts.cfg", settings::encode_settings(settings::SettingsRecord{}));
    write_seed(corpus, "one_byte_short.cfg", Bytes(fresh.begin(), fresh.end() - 1));
}

// One round of the answer fuzzer's input: the requests, then the bytes laid over the answer.
struct Request {
    std::uint8_t kind;
    std::uint16_t offset;
    std::uint16_t size;
};

void add_round(base::LittleEndianWriter& input, const std::vector<Request>& requests,
               const Bytes& overlay) {
    input.u8(static_cast<std::uint8_t>(requests.size()));
    for (const Request& r : requests) {
        input.u8(r.kind);
        input.u16(r.offset);
        input.u16(r.size);
    }
    input.u16(static_cast<std::uint16_t>(overlay.size()));
    input.bytes(std::string(overlay.begin(), overlay.end()));
}

// A read answer as the simulator leaves it: the request header and `size` bytes of `fill`.
void add_read_answer(base::LittleEndianWriter& block, std::uint32_t offset, std::uint32_t size,
                     std::uint32_t token, std::uint8_t fill) {
    block.u32(1);
    block.u32(offset);
    block.u32(size);
    block.u32(token);
    block.bytes(std::string(size, static_cast<char>(fill)));
}

constexpr std::uint8_t into_buffer = 0;
constexpr std::uint8_t no_buffer = 1;
constexpr std::uint8_t write = 2;

void answer_seeds(const fs::path& corpus) {
    const std::vector<Request> mixed = {{into_buffer, 0x0560, 8},
                                        {write, 0x0330, 2},
                                        {no_buffer, 0x3304, 4},
                                        {into_buffer, 0x0BC8, 2}};
    base::LittleEndianWriter served;
    add_round(served, mixed, {});
    add_round(served, {{into_buffer, 0x0238, 3}}, {});
    write_seed(corpus, "served.bin", served.take());

    // An answer the simulator wrote afresh: its own bytes for both reads, then the end marker.
    base::LittleEndianWriter answer;
    add_read_answer(answer, 0x0560, 8, 1, 0x11);
    add_read_answer(answer, 0x0BC8, 2, 2, 0x22);
    answer.u32(0);
    base::LittleEndianWriter rewritten;
    add_round(rewritten, {{into_buffer, 0x0560, 8}, {into_buffer, 0x0BC8, 2}}, answer.take());
    write_seed(corpus, "rewritten.bin", rewritten.take());

    // A later round's answer that names a buffer of the first round, and one that claims more than
    // the block holds.
    base::LittleEndianWriter stale;
    add_read_answer(stale, 0x0560, 8, 4, 0x33);
    base::LittleEndianWriter huge;
    huge.u32(1);
    huge.u32(0x0560);
    huge.u32(0xFFFFFFF0);
    huge.u32(1);
    base::LittleEndianWriter edges;
    add_round(edges,
              {{into_buffer, 0x0560, 8},
               {into_buffer, 0x0238, 8},
               {into_buffer, 0x0570, 8},
               {into_buffer, 0x0580, 8}},
              {});
    add_round(edges, {{into_buffer, 0x0560, 8}}, stale.take());
    add_round(edges, {{into_buffer, 0x0560, 8}}, huge.take());
    write_seed(corpus, "stale_and_huge.bin", edges.take());
}

void frame_seeds(const fs::path& corpus) {
    write_seed(corpus, "request.bin", platform::encode_request({"FSASMLIB:IPC", 0xC456, 0}));
    write_seed(corpus, "request_longest_name.bin",
               platform::encode_request(
                   {std::string(platform::sim_message_name_limit, 'N'), 0xFFFFFFFFFFFFFFFFu, -2}));
    write_seed(corpus, "answer.bin", platform::encode_answer(1));
    Bytes trailing = platform::encode_answer(0x123456789ABCDEF0u);
    trailing.push_back(0);
    write_seed(corpus, "answer_trailing_byte.bin", trailing);
}

// magdec.bgl: the table's position at byte 110, then the table's 8-byte header and its values.
Bytes magdec(std::int32_t table, const std::vector<std::int16_t>& values) {
    base::LittleEndianWriter out;
    out.bytes(std::string(static_cast<std::size_t>(table) + 8, '\0'));
    out.patch_i32(scan::magvar_table_pointer_pos, table);
    for (const std::int16_t v : values) {
        out.i16(v);
    }
    return out.take();
}

void magvar_seeds(const fs::path& corpus) {
    write_seed(corpus, "table_after_pointer.bgl",
               magdec(114, {0, 182, 183, -183, 0x7FFF, -0x8000}));
    write_seed(corpus, "table_later.bgl", magdec(0x200, {16384, -16384, 1, -1}));
    // The last value's high byte lies past the end of the file.
    Bytes odd = magdec(114, {0x1234, 0x5678});
    odd.pop_back();
    write_seed(corpus, "odd_end.bgl", odd);
    Bytes negative = magdec(114, {5});
    negative[scan::magvar_table_pointer_pos + 3] = 0x80;
    write_seed(corpus, "negative_pointer.bgl", negative);
    // A table whose position lies past the end of the file: every value beyond it.
    Bytes beyond = magdec(114, {7});
    beyond[scan::magvar_table_pointer_pos + 1] = 0x10;
    write_seed(corpus, "table_past_end.bgl", beyond);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <fuzz folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    settings_seeds(root / "settings" / "fuzz_settings_record" / "corpus");
    answer_seeds(root / "simlink" / "fuzz_fsuipc_answer" / "corpus");
    frame_seeds(root / "platform" / "fuzz_sim_frames" / "corpus");
    magvar_seeds(root / "scan" / "fuzz_magdec_file" / "corpus");
    return 0;
}
