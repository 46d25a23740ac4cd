// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_renderer.h"

#include "base/rounding.h"
#include "chart/record_lists.h"
#include "geo/angles.h"
#include "geo/great_circle.h"
#include "geo/magnetic_variation.h"

#include <algorithm>
#include <optional>
#include <string>

namespace velquist::chart {

namespace {

using geo::distance_feet;
using geo::LatLon;
using geo::offset_position_feet;
using geo::true_course;
using geo::true_heading;

// Paints one airport onto a canvas in layers, later ones over earlier: taxiways, parkings,
// runways, ILS feathers, then the airport's name. Draw_Chart builds a ChartPainter for a single
// call; its layer methods walk the record's lists, pick what concerns the view's box and turn
// coordinates into pixels through the surface's own transform, so the same code serves screen and
// page. Line colour and width are canvas state shared by the layers. A layer therefore sets the
// colour it needs before drawing and takes the width draw() has set.
constexpr std::int16_t feather_length_ft = 1800;
constexpr std::int16_t feather_half_opening_deg = 5;

// Option flags are 16-bit integers, not bools; any value other than 0, so 1 and -1 alike, counts
// as on.
bool on(std::int16_t flag) {
    return flag != 0;
}

// Holds references only, so everything passed to the constructor must outlive the painter;
// Draw_Chart builds and uses it within one statement.
class ChartPainter {
public:
    ChartPainter(const ChartSurface& surface, const ChartView& view,
                 const airportdb::AirportRecord& airport, const settings::DisplayOptions& options,
                 const geo::MagVarGrid& grid)
        : m_surface(surface)
        , m_canvas(surface.canvas)
        , m_view(view)
        , m_airport(airport)
        , m_options(options)
        , m_grid(grid) {}

    void draw() {
        // A default ChartView has step 0 and all four edges at 0, so mapping a point through it
        // would divide by zero. Returning here also leaves the canvas state as it was.
        if (m_view.zoom_rate < first_zoom_rate) {
            return;
        }
        m_canvas.set_line_colour(runway_green);
        // Width 2 holds for taxiways, parking outlines and runways; no layer method changes it.
        m_canvas.set_line_width(2);
        if (m_view.zoom_rate >= airport_layers_zoom_rate) {
            if (on(m_options.show_taxiways) && m_airport.taxi_path_count > 0) {
                draw_taxiways();
            }
            if (on(m_options.show_gates) && m_airport.parking_count > 0) {
                draw_parkings();
            }
            // Runways have no flag of their own: from this step on they are drawn whenever the
            // record has some.
            if (m_airport.runway_count > 0) {
                draw_runways();
            }
        }
        m_canvas.set_line_colour(runway_green);
        m_canvas.set_line_width(1);
        // Feathers come after the width has gone back to 1, so they are thin lines lying over the
        // thicker runways.
        if (m_view.zoom_rate >= airport_layers_zoom_rate && on(m_options.show_ils) &&
            m_airport.runway_count > 0) {
            draw_feathers();
        }
        if (on(m_options.show_airport_name)) {
            draw_airport_name();
        }
        // The name leaves the canvas black and the feathers leave it yellow, so the promised final
        // state has to be set again.
        m_canvas.set_line_colour(runway_green);
        m_canvas.set_line_width(1);
    }

private:
    PixelPoint pixel(double lat, double lon) const { return m_surface.to_point(m_view, lat, lon); }

    bool inside(double lat, double lon) const { return strictly_inside(m_view, lat, lon); }

    void text_at(double lat, double lon, const std::string& text) {
        if (text.empty()) {
            return;
        }
        const PixelPoint p = pixel(lat, lon);
        m_canvas.draw_text(p.x, p.y, text);
    }

    void line(LatLon from, LatLon to) {
        const PixelPoint a = pixel(from.lat, from.lon);
        const PixelPoint b = pixel(to.lat, to.lon);
        m_canvas.draw_line(a.x, a.y, b.x, b.y);
    }

    void draw_taxiways() {
        const std::size_t n = usable(m_airport.taxi_paths, m_airport.taxi_path_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::TaxiwayPath& path = m_airport.taxi_paths.elements[i];
            const auto ends = path_end_points(m_airport, path);
            // Not only the segments with an end inside: a long one may cross the whole box.
            if (!ends || !passes_inside(m_view, ends->first.lat, ends->first.lon, ends->second.lat,
                                        ends->second.lon)) {
                continue;
            }
            // Set again for each segment, because draw_taxiway_name leaves the colour black.
            m_canvas.set_line_colour(taxiway_grey);
            line(ends->first, ends->second);
            // Only paths of the Taxiway kind are named, and a name of a single space counts as
            // none.
            if (on(m_options.show_taxiway_ids) && path.is(airportdb::TaxiwayPathKind::Taxiway) &&
                !path.name.empty() && path.name != " ") {
                draw_taxiway_name(ends->first, ends->second, path.name);
            }
        }
    }

    // At the segment's half-way point along its great circle, not at the midpoint of its pixels.
    void draw_taxiway_name(LatLon start, LatLon end, const std::string& name) {
        const std::int16_t length = distance_feet(start.lat, start.lon, end.lat, end.lon);
        // Dividing by 2.0 keeps the half foot for the rounding: 301 feet gives 150.5 and so 150,
        // while 303 gives 151.5 and so 152.
        const auto half = static_cast<std::int16_t>(base::round_half_even(length / 2.0));
        const std::int16_t course = true_course(start.lat, start.lon, end.lat, end.lon);
        const LatLon mid = offset_position_feet(start.lat, start.lon, course, half);
        m_canvas.set_line_colour(platform::black);
        text_at(mid.lat, mid.lon, name);
    }

    void draw_parkings() {
        const std::int32_t r = parking_radius(m_surface.disc_width_px);
        const std::size_t n = usable(m_airport.parkings, m_airport.parking_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::ParkingEntry& parking = m_airport.parkings.elements[i];
            // The centre alone decides: a disc centred just outside the box is left out even if
            // its rim would reach in.
            if (!inside(parking.lat, parking.lon)) {
                continue;
            }
            const PixelPoint p = pixel(parking.lat, parking.lon);
            // Needed for each disc, since the label colour of the one before is still set.
            m_canvas.set_line_colour(parking_brown);
            m_canvas.draw_ellipse(p.x - r, p.y - r, p.x + r, p.y + r, parking_brown);
            m_canvas.set_line_colour(platform::black);
            if (!parking.label.empty()) {
                m_canvas.draw_text(p.x, p.y, parking.label);
            }
        }
    }

    // Each part after the designator brings its own two leading spaces, so all three flags on give
    // "16L  163*  110.30 Mhz", and a label without the designator starts with spaces. The result
    // is empty when no part applies, and text_at then draws nothing.
    std::string end_label(const std::string& designator, std::int16_t heading,
                          const std::string& ils_freq) const {
        std::string label;
        if (on(m_options.show_runway_ids)) {
            label = designator;
        }
        if (on(m_options.show_runway_headings)) {
            label += "  " + std::to_string(heading) + "*";
        }
        if (on(m_options.show_ils_freq) && !ils_freq.empty()) {
            label += "  " + ils_freq + " Mhz";
        }
        return label;
    }

    void draw_runways() {
        const bool labelled = on(m_options.show_runway_ids) || on(m_options.show_runway_headings) ||
                              on(m_options.show_ils_freq);
        const std::size_t n = usable(m_airport.runways, m_airport.runway_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::RunwayEntry& runway = m_airport.runways.elements[i];
            m_canvas.set_line_colour(runway_green);
            // Runways are not tested against the box; an end outside it maps to a pixel outside
            // the surface, and the line still crosses the visible part.
            line({runway.end1_lat, runway.end1_lon}, {runway.end2_lat, runway.end2_lon});
            m_canvas.set_line_colour(platform::black);
            if (!labelled) {
                continue;
            }
            text_at(runway.end1_lat, runway.end1_lon,
                    end_label(runway.designator, runway.mag_heading, runway.ils_freq));
            text_at(runway.end2_lat, runway.end2_lon,
                    end_label(runway.designator_recip, runway.mag_heading_recip,
                              runway.ils_freq_recip));
        }
    }

    // An open triangle 1800 feet long with a 10-degree opening, pointing out along the approach.
    void draw_feather(LatLon end, std::int16_t mag_heading) {
        // The record holds a magnetic heading, while the offsets below are laid out from true
        // north, so the variation at this runway end is applied first.
        const std::int16_t t = true_heading(mag_heading, end.lat, end.lon, m_grid);
        // Landing aircraft arrive from behind the runway heading, so the triangle lies on the
        // opposite bearing. For a true heading of 90 that is 270, and the two far corners lie at
        // 265 and 275; each sum is normalized because it may leave the compass range.
        const std::int16_t back = geo::normalize_heading(t - 180);
        const LatLon p1 = offset_position_feet(
            end.lat, end.lon, geo::normalize_heading(back - feather_half_opening_deg),
            feather_length_ft);
        const LatLon p2 = offset_position_feet(
            end.lat, end.lon, geo::normalize_heading(back + feather_half_opening_deg),
            feather_length_ft);
        m_canvas.set_line_colour(ils_yellow);
        line(end, p1);
        line(p1, p2);
        line(p2, end);
    }

    void draw_feathers() {
        const std::size_t n = usable(m_airport.runways, m_airport.runway_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::RunwayEntry& runway = m_airport.runways.elements[i];
            // Each end is judged by its own frequency and position, and must be paired with its
            // own heading: the other end's would lay the feather along the runway instead of the
            // approach. Only the tip has to be inside the box.
            if (!runway.ils_freq.empty() && inside(runway.end1_lat, runway.end1_lon)) {
                draw_feather({runway.end1_lat, runway.end1_lon}, runway.mag_heading);
            }
            if (!runway.ils_freq_recip.empty() && inside(runway.end2_lat, runway.end2_lon)) {
                draw_feather({runway.end2_lat, runway.end2_lon}, runway.mag_heading_recip);
            }
        }
    }

    void draw_airport_name() {
        // text_at does not check the box itself, so the test belongs here.
        if (!inside(m_airport.latitude, m_airport.longitude)) {
            return;
        }
        m_canvas.set_line_colour(platform::black);
        text_at(m_airport.latitude, m_airport.longitude, m_airport.name);
    }

    const ChartSurface& m_surface;
    platform::Canvas& m_canvas;
    const ChartView& m_view;
    const airportdb::AirportRecord& m_airport;
    const settings::DisplayOptions& m_options;
    const geo::MagVarGrid& m_grid;
};

} // namespace

void Draw_Chart(const ChartSurface& surface, const ChartView& view,
                const airportdb::AirportRecord& airport, const settings::DisplayOptions& options,
                const geo::MagVarGrid& grid) {
    ChartPainter(surface, view, airport, options, grid).draw();
}

std::int32_t parking_radius(std::int32_t width_px) {
    // Dividing by 100.0 keeps the fraction for to_i32 to round, half to even: 800 gives 8, 850
    // also gives 8 and 950 gives 10.
    return base::to_i32(width_px / 100.0).value_or(0);
}

} // namespace velquist::chart
