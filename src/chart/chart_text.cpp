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

// The bytes a text takes in a file name as the file system stores it, where one Windows-1252
// character can take several (UTF-8 on POSIX).
static std::size_t stored_size(std::string_view text) {
    return platform::native_path(text).native().size();
}

// The longest start of `text`, cut on whole characters, that takes at most `room` bytes stored.
static std::string cut_to(std::string text, std::size_t room) {
    std::size_t stored = 0;
    std::size_t kept = 0;
    for (; kept < text.size(); ++kept) {
        stored += stored_size(std::string_view(text).substr(kept, 1));
        if (stored > room) {
            break;
        }
    }
    text.resize(kept);
    return text;
}

std::string chart_image_file_name(const airportdb::AirportRecord& airport) {
    std::string name = airport.name;
    std::string identifier = "  (" + airport.icao + ")";
    std::ranges::replace_if(name, unsafe_in_file_name, '_');
    std::ranges::replace_if(identifier, unsafe_in_file_name, '_');
    // The identifier tells two airports' pictures apart, so a long name is cut, not it; only an
    // identifier too long by itself is cut too.
    const std::size_t fixed = stored_size(image_extension);
    const std::size_t tail = stored_size(identifier) + fixed;
    if (tail <= longest_file_name) {
        name = cut_to(std::move(name), longest_file_name - tail);
    } else {
        name.clear();
        identifier = cut_to(std::move(identifier), longest_file_name - fixed);
    }
    std::string stem = name + identifier;
    // A name starting with "." would be a hidden file, which the program's own listings skip.
    if (stem.front() == '.') {
        stem.front() = '_';
    }
    return stem + std::string(image_extension);
}

} // namespace velquist::chart
