// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_text.h"

#include "platform/native_files.h"

#include <algorithm>
#include <string_view>

namespace velquist::chart {

namespace {

constexpr std::string_view image_extension = ".jpg";
constexpr std::size_t longest_file_name = 255;

// What Windows and POSIX file systems refuse in a name, or would take as a path.
bool unsafe_in_file_name(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F ||
           std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

} // namespace

std::array<std::string, 7> frequency_lines(const airportdb::AirportRecord& a) {
    return {"Clearance Freq: " + a.freq_clearance + " Mhz",
            "Ground Freq: " + a.freq_ground + " Mhz",
            "Tower Freq: " + a.freq_tower + " Mhz",
            "Departure Freq: " + a.freq_departure + " Mhz",
            "Approach Freq: " + a.freq_approach + " Mhz",
            "Center Freq: " + a.freq_center + " Mhz",
            "ATIS Freq: " + a.freq_atis + " Mhz"};
}

std::string airport_title(const airportdb::AirportRecord& airport) {
    return airport.name + "  (" + airport.icao + ")";
}

std::string chart_image_file_name(const airportdb::AirportRecord& airport) {
    std::string stem = airport_title(airport);
    std::ranges::replace_if(stem, unsafe_in_file_name, '_');
    // The limit holds for the name as the file system stores it, where one Windows-1252
    // character can take several bytes (UTF-8 on POSIX), so the stem is cut on whole characters.
    std::size_t stored = platform::native_path(image_extension).native().size();
    std::size_t kept = 0;
    for (; kept < stem.size(); ++kept) {
        stored += platform::native_path(stem.substr(kept, 1)).native().size();
        if (stored > longest_file_name) {
            break;
        }
    }
    stem.resize(kept);
    return stem + std::string(image_extension);
}

} // namespace velquist::chart
