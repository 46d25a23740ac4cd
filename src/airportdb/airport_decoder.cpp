// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_decoder.h"

#include "airportdb/airport_database.h"
#include "airportdb/frequency_text.h"
#include "airportdb/taxiway_decoder.h"
#include "base/rounding.h"
#include "base/text_case.h"
#include "geo/angles.h"
#include "geo/great_circle.h"

#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

namespace velquist::airportdb {

namespace {

using scan::BglImage;

// Positions are carried as 64-bit values so that no sum of damaged words overflows; whatever
// lies beyond 32-bit positions is outside the image and reads as 0 like any other outside byte.
std::int32_t word_at(const BglImage& image, std::int64_t pos) {
    if (pos < std::numeric_limits<std::int32_t>::min() ||
        pos > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return scan::read_i32(image, static_cast<std::int32_t>(pos));
}

double latitude_degrees(std::int32_t raw) {
    return raw * 90.0 / 10001750.0;
}
double angle_degrees(std::int32_t raw) {
    return raw * 360.0 / 4294967296.0;
}

// The position of the record behind the one at p, or nullopt when its size would not move the
// walk forward: such a record ends the airport as an unknown id does, so the walk cannot loop.
std::optional<std::int64_t> next_record(const BglImage& image, std::int64_t p) {
    const std::int64_t next = p + word_at(image, p + 4) + 8;
    if (next <= p) {
        return std::nullopt;
    }
    return next;
}

bool known_record(std::int32_t id) {
    switch (static_cast<FacilityRecord>(id)) {
    case FacilityRecord::AirportHeader:
    case FacilityRecord::Runway:
    case FacilityRecord::Unused3:
    case FacilityRecord::Ils:
    case FacilityRecord::Unused5:
    case FacilityRecord::Icao:
    case FacilityRecord::TaxiwayGroup:
    case FacilityRecord::Com:
        return true;
    }
    return false;
}

std::optional<std::int32_t> feet(std::int32_t metres) {
    return base::to_i32(metres / 0.3048);
}

std::int64_t degrees_whole(double degrees) {
    return static_cast<std::int64_t>(base::round_half_even(degrees));
}

bool same_direction(std::int64_t a, std::int64_t b) {
    return (a - b) % 360 == 0;
}

struct RunwayEnds {
    std::string primary;
    std::string opposite;
};

// Identifiers only for a number up to 36 and a known letter code; any other runway gets empty
// ones rather than those of the runway before it.
RunwayEnds designators(std::int32_t number, std::int32_t letter_code) {
    struct Suffixes {
        const char* primary;
        const char* opposite;
    };
    constexpr std::array<Suffixes, 5> suffixes = {
        {{"", ""}, {"L", "R"}, {"R", "L"}, {"C", "C"}, {"H", "H"}}};
    if (number > 36 || letter_code < 0 || letter_code >= static_cast<int>(suffixes.size())) {
        return {};
    }
    std::int32_t opposite = number + 18;
    if (opposite > 36) {
        opposite -= 36;
    }
    const Suffixes& s = suffixes[static_cast<std::size_t>(letter_code)];
    return {std::to_string(number) + s.primary, std::to_string(opposite) + s.opposite};
}

double fold_longitude(double lon) {
    if (lon > 180) {
        lon -= 360;
    }
    if (lon < -180) {
        lon += 360;
    }
    return lon;
}

class AirportWalk {
public:
    AirportWalk(const BglImage& image, const geo::MagVarGrid& grid, AirportRecord& record)
        : m_image(image)
        , m_grid(grid)
        , m_record(record) {}

    // Decodes records from p until the airport ends or a failure stops it.
    void run(std::int64_t p) {
        for (;;) {
            const std::int32_t id = word(p);
            if (!known_record(id)) {
                return;
            }
            const auto next = next_record(m_image, p);
            if (!next) {
                return;
            }
            switch (static_cast<FacilityRecord>(id)) {
            case FacilityRecord::AirportHeader:
                if (!airport_header(p)) {
                    return;
                }
                break;
            case FacilityRecord::Runway: {
                const auto after = runway(p, *next);
                if (!after) {
                    return;
                }
                p = *after;
                continue;
            }
            case FacilityRecord::Icao:
                if (!icao(p)) {
                    return;
                }
                break;
            case FacilityRecord::TaxiwayGroup:
                if (p > std::numeric_limits<std::int32_t>::max() ||
                    !decode_taxiway_group(m_image, static_cast<std::int32_t>(p), m_record,
                                          m_reference)) {
                    return;
                }
                break;
            case FacilityRecord::Com:
                if (!com(p)) {
                    return;
                }
                break;
            default:
                // Unused records, and an ILS record that does not follow a runway.
                break;
            }
            p = *next;
        }
    }

private:
    std::int32_t word(std::int64_t pos) const { return word_at(m_image, pos); }

    bool airport_header(std::int64_t p) {
        m_record.latitude = latitude_degrees(word(p + 12));
        m_record.longitude = angle_degrees(word(p + 20));
        m_reference = {m_record.latitude, m_record.longitude};
        const auto elevation_ft = feet(word(p + 28));
        if (!elevation_ft) {
            return false;
        }
        m_record.elevation_ft = *elevation_ft;
        return true;
    }

    // Decodes the runway at p and the ILS candidates directly behind it; the position after them,
    // or nullopt when the airport ends or a failure stops it.
    std::optional<std::int64_t> runway(std::int64_t p, std::int64_t next) {
        if (m_record.runway_count >= max_block_count) {
            return std::nullopt;
        }
        const double centre_lat = latitude_degrees(word(p + 12));
        const double centre_lon = angle_degrees(word(p + 20));
        const std::int32_t heading_raw = word(p + 32);
        const std::int32_t length_raw = word(p + 40);

        const double h = angle_degrees(heading_raw);
        const double h_recip = (heading_raw / 65536.0 - 32768) * 360 / 65536;
        double length_m = length_raw * 0.3048;
        if (length_m > 300) {
            length_m -= 60;
        }
        const double north = std::cos(h * geo::pi / 180) * length_m;
        const double east = std::sin(h * geo::pi / 180) * length_m;
        const double half_lat = north * 360 * 0.5 / 40007000;
        const double half_lon =
            east * 360 * 0.5 / (std::cos(centre_lat * geo::pi / 180) * 40007000);

        m_record.runway_count += 1;
        m_record.runways.present = true;
        m_record.runways.elements.resize(static_cast<std::size_t>(m_record.runway_count) + 1);
        RunwayEntry& r =
            m_record.runways.elements[static_cast<std::size_t>(m_record.runway_count - 1)];
        RunwayEnds ends = designators(word(p + 52), word(p + 48));
        r.designator = std::move(ends.primary);
        r.designator_recip = std::move(ends.opposite);
        r.end1_lat = centre_lat - half_lat;
        r.end1_lon = fold_longitude(centre_lon - half_lon);
        r.end2_lat = centre_lat + half_lat;
        r.end2_lon = fold_longitude(centre_lon + half_lon);
        const auto elevation_ft = feet(word(p + 28));
        if (!elevation_ft) {
            return std::nullopt;
        }
        r.elevation_ft = *elevation_ft;
        r.mag_heading = geo::magnetic_heading(h, r.end1_lat, r.end1_lon, m_grid);
        r.mag_heading_recip = geo::magnetic_heading(h_recip, r.end2_lat, r.end2_lon, m_grid);
        r.length_raw = length_raw;
        r.width_raw = word(p + 44);

        p = next;
        while (word(p) == static_cast<std::int32_t>(FacilityRecord::Ils)) {
            const auto after = next_record(m_image, p);
            if (!after || !ils_candidate(p, h, h_recip, r)) {
                return std::nullopt;
            }
            p = *after;
        }
        return p;
    }

    bool ils_candidate(std::int64_t p, double h, double h_recip, RunwayEntry& r) {
        if (word(p + 40) != used_ils_kind) {
            return true;
        }
        const double course = angle_degrees(word(p + 32));
        auto frequency = frequency_text(word(p + 36));
        if (!frequency) {
            return false;
        }
        const std::int64_t c = degrees_whole(course);
        if (same_direction(c, degrees_whole(h))) {
            r.ils_freq = *frequency;
        }
        if (same_direction(c, degrees_whole(h_recip))) {
            r.ils_freq_recip = *frequency;
        }
        return true;
    }

    bool icao(std::int64_t p) {
        const std::int32_t size = word(p + 4);
        // The text reader takes a 16-bit count.
        if (size < std::numeric_limits<std::int16_t>::min() ||
            size > std::numeric_limits<std::int16_t>::max()) {
            return false;
        }
        const std::int64_t at = p + 8;
        m_record.icao =
            at <= std::numeric_limits<std::int32_t>::max()
                ? base::upper_case(scan::read_text(m_image, static_cast<std::int32_t>(at),
                                                   static_cast<std::int16_t>(size)))
                : std::string();
        return true;
    }

    bool com(std::int64_t p) {
        std::string* field = nullptr;
        switch (static_cast<ComService>(word(p + 12))) {
        case ComService::Atis:
            field = &m_record.freq_atis;
            break;
        case ComService::Ground:
            field = &m_record.freq_ground;
            break;
        case ComService::Tower:
            field = &m_record.freq_tower;
            break;
        case ComService::Clearance:
            field = &m_record.freq_clearance;
            break;
        case ComService::Approach:
            field = &m_record.freq_approach;
            break;
        case ComService::Departure:
            field = &m_record.freq_departure;
            break;
        case ComService::Center:
            field = &m_record.freq_center;
            break;
        }
        // The first frequency of each service stays.
        if (field == nullptr || !field->empty()) {
            return true;
        }
        auto frequency = frequency_text(word(p + 8));
        if (!frequency) {
            return false;
        }
        *field = std::move(*frequency);
        return true;
    }

    const BglImage& m_image;
    const geo::MagVarGrid& m_grid;
    AirportRecord& m_record;
    // The airport reference point the taxiway offsets count from; (0, 0) until a header is met.
    geo::LatLon m_reference;
};

} // namespace

AirportRecord decode_airport_facilities(const BglImage& image, std::int32_t group_pos,
                                        const std::string& name, const geo::MagVarGrid& grid) {
    AirportRecord record;
    record.name = name;
    try {
        AirportWalk(image, grid, record).run(std::int64_t{group_pos} + 16);
    } catch (const std::bad_alloc&) {
        // Running out of memory is a failure like any other: the record goes as filled.
    }
    return record;
}

bool decode_airport(const BglImage& image, std::int32_t group_pos, const std::string& name,
                    const DecodeContext& ctx) {
    AirportRecord record = decode_airport_facilities(image, group_pos, name, *ctx.grid);
    if (!append_airport(ctx.program_folder, record)) {
        *ctx.write_failed = true;
        return false;
    }
    *ctx.airport_count += 1;
    return true;
}

} // namespace velquist::airportdb
