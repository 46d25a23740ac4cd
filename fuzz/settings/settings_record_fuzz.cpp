// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as vlq_config.cfg, straight and through the file. A record that decodes
// is the leading part of the bytes: encoding it gives exactly that part back, which decodes to the
// same record; and the file load sees what the decoder sees.
#include "scratch_folder.h"
#include "settings/settings_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto record = settings::decode_settings(bytes);
    if (record) {
        const std::vector<std::uint8_t> encoded = settings::encode_settings(*record);
        if (encoded.size() > size || !std::equal(encoded.begin(), encoded.end(), data) ||
            settings::decode_settings(encoded) != record) {
            __builtin_trap();
        }
    }

    const std::string path = (std::filesystem::path(fuzzing::scratch_folder("settings")) /
                              std::string(settings::settings_file_name))
                                 .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (settings::load_settings(path) != record) {
        __builtin_trap();
    }
    return 0;
}
