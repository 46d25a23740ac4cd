// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_decoder.h"

#include "airportdb/airport_database.h"
#include "airportdb/frequency_text.h"
#include "airportdb/taxiway_decoder.h"
#include "base/rounding.h"
#include "base/text_case.h"
#include "base/units.h"
#include "geo/angles.h"
#include "geo/great_circle.h"
#include "geo/magnetic_variation.h"

#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace velquist::airportdb {

namespace {

using scan::BglImage;

using base::angle_degrees;
using base::latitude_degrees;

// Offsets from a record's id word. A record's size word sits at 4 in every record.
constexpr std::int64_t record_size_at = 4;
namespace header_at {
constexpr std::int64_t latitude = 12;
constexpr std::int64_t longitude = 20;
constexpr std::int64_t elevation_m = 28;
} // namespace header_at
namespace runway_at {
constexpr std::int64_t centre_latitude = 12;
constexpr std::int64_t centre_longitude = 20;
constexpr std::int64_t elevation_m = 28;
constexpr std::int64_t true_heading = 32;
constexpr std::int64_t length_ft = 40;
constexpr std::int64_t width_ft = 44;
constexpr std::int64_t letter_code = 48;
constexpr std::int64_t number = 52;
} // namespace runway_at
namespace ils_at {
constexpr std::int64_t course = 32;
constexpr std::int64_t frequency = 36;
constexpr std::int64_t kind = 40;
} // namespace ils_at
namespace com_at {
constexpr std::int64_t frequency = 8;
constexpr std::int64_t service = 12;
} // namespace com_at

// The runway's ends are placed from its length less 60 metres once it is longer than 300 metres,
// on a sphere of this circumference. Both figures are kept as stored databases were made with
// them: every stored end coordinate depends on them.
constexpr double runway_end_inset_threshold_m = 300;
constexpr double runway_end_inset_m = 60;
constexpr double earth_circumference_m = 40007000;

// The position of the record behind the one at p, or nullopt when its size would not move the
// walk forward: such a record ends the airport as an unknown id does, so the walk cannot loop.
std::optional<std::int64_t> next_record(const BglImage& image, std::int64_t p) {
    const std::int64_t next = p + scan::read_word(image, p + record_size_at) + 8;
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
    return base::to_i32(metres / base::metres_per_foot);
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

template <typename T> std::vector<T> emptied(StoredList<T>& list) {
    std::vector<T> elements = std::move(list.elements);
    elements.clear();
    return elements;
}

// The record as a new one, with its lists' storage kept for the elements to come.
void reset_keeping_storage(AirportRecord& record) {
    std::vector<RunwayEntry> runways = emptied(record.runways);
    std::vector<TaxiwayPoint> points = emptied(record.taxi_points);
    std::vector<ParkingEntry> parkings = emptied(record.parkings);
    std::vector<TaxiwayPath> paths = emptied(record.taxi_paths);
    record = AirportRecord{};
    record.runways.elements = std::move(runways);
    record.taxi_points.elements = std::move(points);
    record.parkings.elements = std::move(parkings);
    record.taxi_paths.elements = std::move(paths);
}

class AirportWalk {
public:
    // With `stored`, the taxiway lists go there as stored bytes instead of into the record.
    AirportWalk(const BglImage& image, const geo::MagVarGrid& grid, AirportRecord& record,
                StoredTaxiwayLists* stored = nullptr)
        : m_image(image)
        , m_grid(grid)
        , m_record(record)
        , m_stored(stored) {}

    // The walk stopped at what only the record's own lists can hold.
    bool needs_record() const { return m_needs_record; }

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
                if (!taxiway_group(p)) {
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
    std::int32_t word(std::int64_t pos) const { return scan::read_word(m_image, pos); }

    bool airport_header(std::int64_t p) {
        m_record.latitude = latitude_degrees(word(p + header_at::latitude));
        m_record.longitude = angle_degrees(word(p + header_at::longitude));
        m_reference = {m_record.latitude, m_record.longitude};
        const auto elevation_ft = feet(word(p + header_at::elevation_m));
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
        const double centre_lat = latitude_degrees(word(p + runway_at::centre_latitude));
        const double centre_lon = angle_degrees(word(p + runway_at::centre_longitude));
        const std::int32_t heading_raw = word(p + runway_at::true_heading);
        const std::int32_t length_raw = word(p + runway_at::length_ft);

        const double h = angle_degrees(heading_raw);
        // The reciprocal, h - 180, in the two 16-bit halves the stored headings were computed with.
        const double h_recip = (heading_raw / 65536.0 - 32768) * 360 / 65536;
        double length_m = length_raw * base::metres_per_foot;
        if (length_m > runway_end_inset_threshold_m) {
            length_m -= runway_end_inset_m;
        }
        const double north = std::cos(h * geo::pi / 180) * length_m;
        const double east = std::sin(h * geo::pi / 180) * length_m;
        const double half_lat = north * 360 * 0.5 / earth_circumference_m;
        const double half_lon =
            east * 360 * 0.5 / (std::cos(centre_lat * geo::pi / 180) * earth_circumference_m);

        m_record.runway_count += 1;
        m_record.runways.present = true;
        m_record.runways.elements.resize(static_cast<std::size_t>(m_record.runway_count) + 1);
        RunwayEntry& r =
            m_record.runways.elements[static_cast<std::size_t>(m_record.runway_count - 1)];
        RunwayEnds ends =
            designators(word(p + runway_at::number), word(p + runway_at::letter_code));
        r.designator = std::move(ends.primary);
        r.designator_recip = std::move(ends.opposite);
        r.end1_lat = centre_lat - half_lat;
        r.end1_lon = fold_longitude(centre_lon - half_lon);
        r.end2_lat = centre_lat + half_lat;
        r.end2_lon = fold_longitude(centre_lon + half_lon);
        const auto elevation_ft = feet(word(p + runway_at::elevation_m));
        if (!elevation_ft) {
            return std::nullopt;
        }
        r.elevation_ft = *elevation_ft;
        r.mag_heading = geo::magnetic_heading(h, r.end1_lat, r.end1_lon, m_grid);
        r.mag_heading_recip = geo::magnetic_heading(h_recip, r.end2_lat, r.end2_lon, m_grid);
        r.length_raw = length_raw;
        r.width_raw = word(p + runway_at::width_ft);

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
        if (word(p + ils_at::kind) != used_ils_kind) {
            return true;
        }
        const double course = angle_degrees(word(p + ils_at::course));
        auto frequency = frequency_text(word(p + ils_at::frequency));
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

    // Into stored lists only the airport's first group, decoded whole: a later group would replace
    // lists one by one, and a failing one leaves them part filled.
    bool taxiway_group(std::int64_t p) {
        if (p > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        const auto at = static_cast<std::int32_t>(p);
        if (m_stored == nullptr) {
            return decode_taxiway_group(m_image, at, m_record, m_reference);
        }
        if (m_group_met || !decode_taxiway_group(m_image, at, m_record, m_reference, *m_stored)) {
            m_needs_record = true;
            return false;
        }
        m_group_met = true;
        return true;
    }

    bool icao(std::int64_t p) {
        const std::int32_t size = word(p + record_size_at);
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
        switch (static_cast<ComService>(word(p + com_at::service))) {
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
        auto frequency = frequency_text(word(p + com_at::frequency));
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
    StoredTaxiwayLists* m_stored;
    bool m_group_met = false;
    bool m_needs_record = false;
};

} // namespace

AirportRecord decode_airport(const BglImage& image, std::int32_t group_pos, const std::string& name,
                             const geo::MagVarGrid& grid) {
    AirportRecord record;
    decode_airport(image, group_pos, name, grid, record);
    return record;
}

bool decode_airport(const BglImage& image, std::int32_t group_pos, const std::string& name,
                    const geo::MagVarGrid& grid, AirportRecord& record, StoredTaxiwayLists& lists) {
    reset_keeping_storage(record);
    lists.clear();
    record.name = name;
    try {
        AirportWalk walk(image, grid, record, &lists);
        walk.run(std::int64_t{group_pos} + 16);
        return !walk.needs_record();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void decode_airport(const BglImage& image, std::int32_t group_pos, const std::string& name,
                    const geo::MagVarGrid& grid, AirportRecord& record) {
    reset_keeping_storage(record);
    record.name = name;
    try {
        AirportWalk(image, grid, record).run(std::int64_t{group_pos} + 16);
    } catch (const std::bad_alloc&) {
        // Running out of memory is a failure like any other: the record goes as filled.
    }
}

} // namespace velquist::airportdb
