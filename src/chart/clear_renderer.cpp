// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/clear_renderer.h"

#include "base/rounding.h"
#include "chart/chart_renderer.h"
#include "chart/clear_aircraft.h"
#include "chart/clear_labels.h"
#include "chart/kept_drawing.h"
#include "chart/label_placer.h"
#include "chart/proportional_view.h"
#include "chart/record_lists.h"
#include "chart/scale_bar.h"
#include "chart/taxiway_runs.h"
#include "geo/angles.h"
#include "geo/great_circle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace velquist::chart {

namespace {

using geo::LatLon;

// One width serves for all the paths drawn by draw_taxiways; feet_to_px turns it into pixels, and
// a parking lead-in gets half the result.
constexpr double taxiway_width_ft = 60;
constexpr double unknown_runway_width_ft = 150;
constexpr int min_taxiway_px = 2;
// Floors handed to feet_to_px: however far the chart is zoomed out, a runway is still drawn 4
// pixels wide, against 2 for a taxiway.
constexpr int min_runway_px = 4;
constexpr int centre_line_from_px = 8;
constexpr int min_parking_radius_px = 2;
constexpr std::int16_t feather_length_ft = 1800;
constexpr std::int16_t feather_half_opening_deg = 5;
// The scale's sizes in pixels of a screen whose text is this high; on a page they grow with its
// text, so the scale reads the same on paper.
constexpr int screen_text_px = 14;
constexpr int margin_px = 10;
constexpr int north_arrow_px = 26;
constexpr char here_text[] = "You are Here";
// Far beyond any surface, near enough that box arithmetic cannot overflow.
constexpr int far_px = 1 << 24;
constexpr char degree_sign[] = "\xB0"; // Windows-1252

bool on(std::int16_t flag) {
    return flag != 0;
}

// The corners a scale may take, in the order preferred when several are empty.
enum Corner { bottom_left, bottom_right, top_right, corner_count };
// The boxes are handed out in the layout and read back by corners_under with this enum as the
// index, so both arrays need one box per corner.
static_assert(corner_count == std::tuple_size_v<decltype(ClearAirportLayout::scale_corners)>);

// What the aircraft takes from the airport's drawing: its symbol's box and, where one of the
// sides tried lies wholly on the surface, its label's.
struct AircraftFootprint {
    // `here` is the top-left corner of the label's text, while `here_box` also takes in the halo
    // around it. The box means something only while `here` is set, which is why covers and boxes
    // both test `here` first.
    ClearAircraftSymbol symbol;
    std::optional<PixelPoint> here;
    PixelBox here_box;

    bool covers(const PixelBox& box) const {
        return symbol.box.overlaps(box) || (here && here_box.overlaps(box));
    }
    // The same boxes that covers tests, as a list for ClearLabels::place. The two must agree, or
    // the places clear_aircraft_takes reports would differ from those the placing refuses.
    std::vector<PixelBox> boxes() const {
        std::vector<PixelBox> taken{symbol.box};
        if (here) {
            taken.push_back(here_box);
        }
        return taken;
    }
};

// "You are Here" to the right of the symbol, else left of it, above or below: the first side that
// lies wholly on the surface (none overlaps the symbol).
std::optional<AircraftFootprint> footprint(const ChartView& view, const AircraftState* aircraft,
                                           int here_width, int text_height) {
    // Without an aircraft, a known position or a position inside the view there is no footprint,
    // and callers then treat the chart as having nothing in the way.
    if (!aircraft || !aircraft->located ||
        !strictly_inside(view, aircraft->latitude, aircraft->longitude)) {
        return std::nullopt;
    }
    AircraftFootprint taken{
        clear_aircraft_symbol(To_Screen_Point(view, aircraft->latitude, aircraft->longitude),
                              geo::normalize_heading(aircraft->heading)),
        std::nullopt,
        {}};
    const PixelBox& s = taken.symbol.box;
    const int mid_y = (s.top + s.bottom) / 2 - text_height / 2;
    const int mid_x = (s.left + s.right) / 2 - here_width / 2;
    // The gap of 2 leaves a pixel between the symbol and the label's halo. With the symbol's right
    // edge at 120 the text starts at 122 and its box at 121; with its left edge at 100 and a text
    // 80 wide, the text starts at 18 and ends at 98.
    const std::array<PixelPoint, 4> sides = {{{s.right + 2, mid_y},
                                              {s.left - here_width - 2, mid_y},
                                              {mid_x, s.top - text_height - 2},
                                              {mid_x, s.bottom + 2}}};
    // No label is put into this placer, so a side is refused on account of the surface alone. When
    // none of the four fits, `here` stays empty and the footprint is just the symbol.
    const LabelPlacer surface(view.view_width_px, view.view_height_px);
    for (const PixelPoint& p : sides) {
        const PixelBox box = ClearLabels::box_of(p.x, p.y, here_width, text_height);
        if (surface.fits(box)) {
            taken.here = p;
            taken.here_box = box;
            break;
        }
    }
    return taken;
}

// Bit c for each corner c whose scale box the aircraft's symbol or label covers.
unsigned corners_under(const std::array<PixelBox, corner_count>& scale_corners,
                       const AircraftFootprint& aircraft) {
    // An aircraft over bottom_left (bit 0) and top_right (bit 2) gives 1 | 4 = 5.
    // Move_Clear_Labels compares this whole value with the earlier one, so the bit order has to
    // stay that of Corner.
    unsigned corners = 0;
    for (int c = 0; c < corner_count; ++c) {
        if (aircraft.covers(scale_corners[c])) {
            corners |= 1U << c;
        }
    }
    return corners;
}

// Draws one airport in one pass. Shapes go to the surface at once and are counted against the
// corners the scale may take; the emptiest corner is then kept free, labels are offered in order
// of importance and placed together, and the scale and the labels are drawn on top. What a later
// aircraft move needs is handed over in the layout.
class ClearPainter {
public:
    ClearPainter(platform::Canvas& canvas, const ChartView& view,
                 const airportdb::AirportRecord& airport, const settings::DisplayOptions& options,
                 const geo::MagVarGrid& grid, KeepShapes keep)
        : m_canvas(canvas)
        , m_view(view)
        , m_airport(airport)
        , m_options(options)
        , m_grid(grid)
        , m_feet_per_px(feet_per_pixel(view))
        , m_text_height(canvas.text_height())
        , m_labels(view.view_width_px, view.view_height_px, m_text_height) {
        // The keeping canvas is built on m_kept, so m_kept has to exist first. m_shapes then
        // points into this object, so a copied or moved painter would go on drawing through the
        // old one. Without keeping, m_shapes stays the plain canvas.
        if (keep == KeepShapes::yes) {
            m_kept.emplace();
            m_keeping.emplace(m_canvas, *m_kept);
            m_shapes = &*m_keeping;
        }
    }

    // To be called once per painter: the end of it moves the labels, the kept shapes and the taken
    // places out into the layout, and the counts in m_drawn_in are not reset.
    ClearAirportLayout draw(const AircraftState* aircraft) {
        ClearAirportLayout layout;
        layout.view = m_view;
        layout.text_height = m_text_height;
        // Zoomed out too far, or with no surface, the layout goes back before `drawn` is set to
        // true. The functions that take a layout test that flag before they use the rest.
        if (m_view.zoom_rate < first_zoom_rate || m_view.view_width_px <= 0 ||
            m_view.view_height_px <= 0) {
            return layout;
        }
        // Measured here and stored, because footprint is worked out again later by functions that
        // have no canvas to measure with, such as clear_aircraft_takes.
        layout.here_width = width_of(here_text);
        // A line for each path and runway (two with a centre line), three for each feather, a
        // disc for each parking, and the scale's few.
        if (m_kept) {
            // The 8 per runway is two lines for the strip and its centre line plus three for the
            // feather at each of its two ends. Three runways thus reserve 24, and 16 more are set
            // aside for the scale.
            const std::size_t runways = usable(m_airport.runways, m_airport.runway_count);
            m_kept->reserve(usable(m_airport.taxi_paths, m_airport.taxi_path_count) +
                            usable(m_airport.parkings, m_airport.parking_count) + 8 * runways + 16);
        }
        m_aircraft = footprint(m_view, aircraft, layout.here_width, m_text_height);
        // The scale's boxes must be known before the first shape is drawn, since note_drawn counts
        // shapes against them. The corner itself can be chosen only after the last shape.
        lay_out_scale();
        const bool layers = m_view.zoom_rate >= airport_layers_zoom_rate;
        if (layers) {
            // Under everything, and light: a runway end's label stands on its feather.
            if (on(m_options.show_ils)) {
                draw_feathers();
            }
            if (on(m_options.show_taxiways)) {
                draw_taxiways();
            }
            if (on(m_options.show_gates)) {
                draw_parkings();
            }
            draw_runways();
        }
        if (m_aircraft) {
            m_taken.corners = corners_under(m_scale_box, *m_aircraft);
        }
        const std::optional<Corner> corner = emptiest_corner(m_taken.corners);
        if (corner) {
            // Has to come before m_labels.place, or a label could be put where the scale is about
            // to be drawn.
            m_labels.keep_free(m_scale_box[*corner]);
        }
        // The order of the offers is the order of importance, as an earlier label takes its place
        // first: the airport's name, then runway ends, parkings and taxiways.
        if (on(m_options.show_airport_name)) {
            place_airport_name();
        }
        if (layers) {
            place_runway_labels();
            if (on(m_options.show_gates)) {
                place_parking_labels();
            }
            if (on(m_options.show_taxiways) && on(m_options.show_taxiway_ids)) {
                place_taxiway_names();
            }
        }
        // Without an aircraft the list of boxes is empty, so no place is refused on its account.
        ClearLabels::Placement placement =
            m_labels.place(m_aircraft ? m_aircraft->boxes() : std::vector<PixelBox>());
        // Must come after placing and before m_labels.draw: draw_scale adds the scale's texts to
        // m_labels as fixed labels, and they are painted by the draw that follows.
        if (corner) {
            draw_scale(*corner);
        }
        m_labels.draw(m_canvas, std::nullopt);
        m_canvas.set_line_width(1);
        layout.drawn = true;
        layout.scale_corners = m_scale_box;
        // `contested` and `refused` belong together, the second holding indices into the first, so
        // both must come from the same placement.
        layout.contested = std::move(placement.contested);
        m_taken.labels = std::move(placement.refused);
        layout.taken = std::move(m_taken);
        layout.labels = std::move(m_labels);
        layout.shapes = std::move(m_kept);
        return layout;
    }

private:
    PixelPoint pixel(LatLon p) const { return To_Screen_Point(m_view, p.lat, p.lon); }

    // Truncates, and keeps the result between `at_least` and 10000. At 8 feet per pixel a 60 ft
    // taxiway is 7.5 and becomes 7; at 40 it is 1.5 and becomes the minimum of 2. A scale of zero
    // or less also gives the minimum, without dividing by it.
    int feet_to_px(double feet, int at_least) const {
        const double px = m_feet_per_px > 0 ? feet / m_feet_per_px : 0;
        return px > at_least ? static_cast<int>(std::min(px, 1e4)) : at_least;
    }

    // Counts what is drawn into each corner the scale may take.
    // A damaged record's point may lie anywhere, so the box is worked out wide and cut to the
    // surface's neighbourhood.
    void note_drawn(PixelPoint a, PixelPoint b, int width) {
        auto near = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, -far_px, far_px));
        };
        // `width` is the reach added on each side: the full width for a line, the radius for a
        // disc. The extra 1 is there because right and bottom lie just outside the box. A line of
        // width 6 from x 100 to 140 gives 94 to 147.
        const PixelBox box{near(std::int64_t{std::min(a.x, b.x)} - width),
                           near(std::int64_t{std::min(a.y, b.y)} - width),
                           near(std::int64_t{std::max(a.x, b.x)} + width + 1),
                           near(std::int64_t{std::max(a.y, b.y)} + width + 1)};
        // Counts shapes, not pixels, and goes by the shape's bounding box: a long diagonal counts
        // in a corner its box covers even if the line itself passes it by.
        for (int c = 0; c < corner_count; ++c) {
            if (box.overlaps(m_scale_box[c])) {
                ++m_drawn_in[c];
            }
        }
    }

    void line(LatLon from, LatLon to, int width) {
        const PixelPoint a = pixel(from);
        const PixelPoint b = pixel(to);
        m_shapes->draw_line(a.x, a.y, b.x, b.y);
        note_drawn(a, b, width);
    }

    // A path drawn and passing through the box: its two ends.
    std::optional<std::pair<LatLon, LatLon>> path_ends(const airportdb::TaxiwayPath& path) const {
        const auto ends = path_end_points(m_airport, path);
        // Both draw_taxiways and place_taxiway_names go through this test, so a name is offered
        // only along a path that is drawn when taxiways are shown.
        if (!ends || !passes_inside(m_view, ends->first.lat, ends->first.lon, ends->second.lat,
                                    ends->second.lon)) {
            return std::nullopt;
        }
        return ends;
    }

    void draw_taxiways() {
        const int width = feet_to_px(taxiway_width_ft, min_taxiway_px);
        // Half the taxiway's width, rounded down but at least one pixel: 7 gives 3, and the
        // minimum of 2 gives 1.
        const int lead_in_width = std::max(1, width / 2);
        m_shapes->set_line_colour(clear_taxiway_grey);
        const std::size_t n = usable(m_airport.taxi_paths, m_airport.taxi_path_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::TaxiwayPath& path = m_airport.taxi_paths.elements[i];
            if (const auto ends = path_ends(path)) {
                const int w = path.is(airportdb::TaxiwayPathKind::Parking) ? lead_in_width : width;
                m_shapes->set_line_width(w);
                line(ends->first, ends->second, w);
            }
        }
    }

    int parking_radius_px(const airportdb::ParkingEntry& parking) const {
        return feet_to_px(parking.radius_ft, min_parking_radius_px);
    }

    void draw_parkings() {
        m_shapes->set_line_colour(clear_parking_edge);
        m_shapes->set_line_width(1);
        const std::size_t n = usable(m_airport.parkings, m_airport.parking_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::ParkingEntry& parking = m_airport.parkings.elements[i];
            // The centre decides: a disc whose centre lies outside the view is left out whole,
            // even where its rim would reach in. place_parking_labels makes the same test, so no
            // label is offered without its disc.
            if (!strictly_inside(m_view, parking.lat, parking.lon)) {
                continue;
            }
            const PixelPoint p = pixel({parking.lat, parking.lon});
            const int r = parking_radius_px(parking);
            m_shapes->draw_ellipse(p.x - r, p.y - r, p.x + r, p.y + r, clear_parking_fill);
            note_drawn(p, p, r);
        }
    }

    void draw_runways() {
        const std::size_t n = usable(m_airport.runways, m_airport.runway_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::RunwayEntry& runway = m_airport.runways.elements[i];
            // A width of zero or less in the record counts as unknown and is replaced by 150 ft.
            // place_runway_labels works the width out in the same way, so change both together or
            // the labels lose their distance from the strip.
            const int width = feet_to_px(
                runway.width_raw > 0 ? runway.width_raw : unknown_runway_width_ft, min_runway_px);
            const LatLon end1{runway.end1_lat, runway.end1_lon};
            const LatLon end2{runway.end2_lat, runway.end2_lon};
            // Set again for each runway, because the centre line of the one before may have left
            // the colour white and the width 1.
            m_shapes->set_line_colour(clear_runway_grey);
            m_shapes->set_line_width(width);
            line(end1, end2, width);
            // At 18 feet per pixel a 150 ft runway is 8 pixels wide and gets its centre line; at
            // 20 it is 7 and does not. The line follows its own strip at once, so a runway drawn
            // later covers it where they cross.
            if (width >= centre_line_from_px) {
                m_shapes->set_line_colour(platform::white);
                m_shapes->set_line_width(1);
                line(end1, end2, 1);
            }
        }
    }

    // A narrow triangle with its tip at the runway's end, opening away from the runway. The
    // magnetic heading is made true first, as the offsets are laid out from true north. For a true
    // heading of 90 the way back is 270, so the two sides run at 265 and 275, 1800 ft long.
    void draw_feather(LatLon end, std::int16_t mag_heading) {
        const std::int16_t t = geo::true_heading(mag_heading, end.lat, end.lon, m_grid);
        const std::int16_t back = geo::normalize_heading(t - 180);
        const LatLon p1 = geo::offset_position_feet(
            end.lat, end.lon, geo::normalize_heading(back - feather_half_opening_deg),
            feather_length_ft);
        const LatLon p2 = geo::offset_position_feet(
            end.lat, end.lon, geo::normalize_heading(back + feather_half_opening_deg),
            feather_length_ft);
        line(end, p1, 1);
        line(p1, p2, 1);
        line(p2, end, 1);
    }

    // Each end is judged by itself: it needs an ILS frequency and must lie inside the view. The
    // second end takes the reciprocal heading, so that its feather points the other way. Colour
    // and width are set once, as draw_feather changes neither.
    void draw_feathers() {
        m_shapes->set_line_colour(clear_feather_blue);
        m_shapes->set_line_width(1);
        const std::size_t n = usable(m_airport.runways, m_airport.runway_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::RunwayEntry& runway = m_airport.runways.elements[i];
            if (!runway.ils_freq.empty() &&
                strictly_inside(m_view, runway.end1_lat, runway.end1_lon)) {
                draw_feather({runway.end1_lat, runway.end1_lon}, runway.mag_heading);
            }
            if (!runway.ils_freq_recip.empty() &&
                strictly_inside(m_view, runway.end2_lat, runway.end2_lon)) {
                draw_feather({runway.end2_lat, runway.end2_lon}, runway.mag_heading_recip);
            }
        }
    }

    // A frame measures the same few names again and again; measuring is the costly part.
    int width_of(const std::string& text) {
        // try_emplace looks up and inserts in one step. The 0 is a placeholder, overwritten at
        // once when the text is new; a text seen before is answered without asking the canvas.
        const auto [at, added] = m_widths.try_emplace(text, 0);
        if (added) {
            at->second = m_canvas.text_width(text);
        }
        return at->second;
    }

    // Offers the text at each of its candidate centres that lies near enough to be placed.
    template <typename Centres>
    void place_centred(const std::string& text, const Centres& centres) {
        if (text.empty()) {
            return;
        }
        const int width = width_of(text);
        // A list reused from call to call, so it must be emptied first, or the label would be
        // offered the places of the one before. The order of `centres` is kept and is the order of
        // preference.
        m_corners.clear();
        for (const auto& [cx, cy] : centres) {
            // A runway end of a damaged record may lie far off; nothing is placed there.
            if (std::abs(cx) < far_px && std::abs(cy) < far_px) {
                // Halving as a double and rounding last keeps odd sizes centred: a text 25 wide
                // around x 100 starts at 87.5, rounded to 88. The range test above also keeps the
                // conversion to 32 bits from overflowing.
                m_corners.push_back(
                    {static_cast<std::int32_t>(std::lround(cx - width / 2.0)),
                     static_cast<std::int32_t>(std::lround(cy - m_text_height / 2.0))});
            }
        }
        m_labels.offer(text, width, m_corners);
    }

    void place_airport_name() {
        if (!strictly_inside(m_view, m_airport.latitude, m_airport.longitude)) {
            return;
        }
        const PixelPoint p = pixel({m_airport.latitude, m_airport.longitude});
        // A label's box is 2 pixels higher than its text, so this step moves it by exactly one
        // box. With text 14 high, the second and third places are 16 pixels above and below the
        // first.
        const double up = m_text_height + 2;
        place_centred(m_airport.name, std::array<std::pair<double, double>, 3>{
                                          {{p.x, p.y}, {p.x, p.y - up}, {p.x, p.y + up}}});
    }

    // Joins the parts switched on with single spaces: designator 27, heading 271 and frequency
    // 110.30 give "27 271° ILS 110.30", and without the designator "271° ILS 110.30". With nothing
    // to show the result is empty, and place_end_label then offers no label.
    std::string end_label(const std::string& designator, std::int16_t heading,
                          const std::string& ils_freq) const {
        std::string label;
        auto add = [&label](const std::string& part) {
            label += label.empty() ? part : " " + part;
        };
        if (on(m_options.show_runway_ids) && !designator.empty()) {
            add(designator);
        }
        if (on(m_options.show_runway_headings)) {
            add(std::to_string(heading) + degree_sign);
        }
        if (on(m_options.show_ils_freq) && !ils_freq.empty()) {
            add("ILS " + ils_freq);
        }
        return label;
    }

    // Beyond the runway's end, in line with it, else one or two label lengths further out: never
    // beside the end, where it would read as the label of a parallel runway.
    void place_end_label(const std::string& text, PixelPoint end, PixelPoint other, int width) {
        if (text.empty()) {
            return;
        }
        // Points from the runway's other end out through this one. Widening to double before
        // subtracting keeps far-off points of a damaged record from overflowing an int.
        double ux = double(end.x) - other.x;
        double uy = double(end.y) - other.y;
        const double length = std::hypot(ux, uy);
        if (length > 0) {
            ux /= length;
            uy /= length;
        } else {
            // Both ends on the same pixel give no direction, and dividing by the length would be a
            // division by zero; the label then goes straight up.
            ux = 0;
            uy = -1;
        }
        const double text_width = width_of(text);
        // Half the runway's width, a gap of 3, and half the text's extent along the runway. For a
        // runway running east, 8 wide, with a text 40 wide, that is 4 + 3 + 20 = 27, so the text
        // starts 7 pixels beyond the end.
        const double reach =
            width / 2.0 + 3 + std::abs(ux) * text_width / 2 + std::abs(uy) * m_text_height / 2.0;
        const double cx = end.x + ux * reach;
        const double cy = end.y + uy * reach;
        // One label's extent along the runway plus a small gap, so that successive places do not
        // overlap. In the same eastward example it is 44, which puts the three centres 27, 71 and
        // 115 pixels beyond the end.
        const double step = std::abs(ux) * (text_width + 4) + std::abs(uy) * (m_text_height + 3);
        place_centred(text, std::array<std::pair<double, double>, 3>{
                                {{cx, cy},
                                 {cx + ux * step, cy + uy * step},
                                 {cx + 2 * ux * step, cy + 2 * uy * step}}});
    }

    void place_runway_labels() {
        if (!on(m_options.show_runway_ids) && !on(m_options.show_runway_headings) &&
            !on(m_options.show_ils_freq)) {
            return;
        }
        const std::size_t n = usable(m_airport.runways, m_airport.runway_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::RunwayEntry& r = m_airport.runways.elements[i];
            const int width =
                feet_to_px(r.width_raw > 0 ? r.width_raw : unknown_runway_width_ft, min_runway_px);
            const PixelPoint end1 = pixel({r.end1_lat, r.end1_lon});
            const PixelPoint end2 = pixel({r.end2_lat, r.end2_lon});
            // The two calls swap the ends, since place_end_label pushes the label away from the
            // point given second.
            place_end_label(end_label(r.designator, r.mag_heading, r.ils_freq), end1, end2, width);
            place_end_label(end_label(r.designator_recip, r.mag_heading_recip, r.ils_freq_recip),
                            end2, end1, width);
        }
    }

    // Inside its disc, only when the disc holds it.
    void place_parking_labels() {
        const std::size_t n = usable(m_airport.parkings, m_airport.parking_count);
        for (std::size_t i = 0; i < n; ++i) {
            const airportdb::ParkingEntry& parking = m_airport.parkings.elements[i];
            if (parking.label.empty() || !strictly_inside(m_view, parking.lat, parking.lon)) {
                continue;
            }
            const int diameter = 2 * parking_radius_px(parking);
            // A radius of 10 gives a diameter of 20, which admits text up to 20 high and 18 wide.
            // The height is compared first, so with discs too small for the text no label has to
            // be measured.
            if (m_text_height > diameter || width_of(parking.label) > diameter - 2) {
                continue;
            }
            const PixelPoint p = pixel({parking.lat, parking.lon});
            // A single place: if it is taken, the label is left out, as anywhere else it would be
            // outside its disc. The half pixel makes odd and even text heights start on the same
            // row: around y 100, heights of 13 and 14 both start at 94.
            place_centred(parking.label,
                          std::array<std::pair<double, double>, 1>{{{p.x, p.y + 0.5}}});
        }
    }

    // Once per run, at the middle of its longest segment on the surface; the longest runs first.
    void place_taxiway_names() {
        // A length of 0 stands for "nothing found yet". `path` is the index of the chosen segment,
        // from which the name is read later.
        struct Candidate {
            double length_px = 0;
            PixelPoint a;
            PixelPoint b;
            std::size_t path = 0;
        };
        std::vector<Candidate> candidates;
        for (const std::vector<std::size_t>& run : taxiway_runs(m_airport)) {
            Candidate best;
            for (const std::size_t i : run) {
                const auto ends = path_ends(m_airport.taxi_paths.elements[i]);
                if (!ends) {
                    continue;
                }
                const PixelPoint a = pixel(ends->first);
                const PixelPoint b = pixel(ends->second);
                const double mid_x = (double(a.x) + b.x) / 2;
                const double mid_y = (double(a.y) + b.y) / 2;
                const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
                // The middle must lie on the surface, as the name is centred there; a long segment
                // that merely crosses a corner may be passed over for a shorter one. Comparing
                // with > keeps the first of equal lengths and leaves out segments of no length.
                if (mid_x > 0 && mid_y > 0 && mid_x < m_view.view_width_px &&
                    mid_y < m_view.view_height_px && length > best.length_px) {
                    best = {length, a, b, i};
                }
            }
            if (best.length_px > 0) {
                candidates.push_back(best);
            }
        }
        // Stable, so that runs of equal length keep the order taxiway_runs gave them and the same
        // input leads to the same labels.
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const Candidate& x, const Candidate& y) { return x.length_px > y.length_px; });
        // The alternatives lie twice this far from the segment's middle, which is the text's
        // height plus 6: 20 pixels above or below for text 14 high.
        const double off = m_text_height / 2.0 + 3;
        for (const Candidate& c : candidates) {
            const double mx = (double(c.a.x) + c.b.x) / 2;
            const double my = (double(c.a.y) + c.b.y) / 2;
            place_centred(m_airport.taxi_paths.elements[c.path].name,
                          std::array<std::pair<double, double>, 3>{
                              {{mx, my}, {mx, my - 2 * off}, {mx, my + 2 * off}}});
        }
    }

    // The scale block: the feet bar over the metres bar, each with its length beside it, and
    // the north arrow to their left; its box in each corner it may take.
    int scaled(int screen_px) const {
        // Rounds to the nearest pixel and gives at least 1. With text 14 high sizes stay as they
        // are; with text 70 high, 26 becomes (26 * 70 + 7) / 14 = 130.
        return std::max(1, (screen_px * m_text_height + screen_text_px / 2) / screen_text_px);
    }

    void lay_out_scale() {
        const int target = m_view.view_width_px / 5;
        m_feet_bar = scale_bar_feet(m_feet_per_px, target);
        m_metre_bar = scale_bar_metres(m_feet_per_px, target);
        const int text_width = std::max(width_of(m_feet_bar.text), width_of(m_metre_bar.text));
        const int arrow = scaled(north_arrow_px);
        // From left to right: arrow, gap, the longer bar, gap, the wider text. With text 14 high,
        // a bar of 150 and a text of 40 this is 26 + 8 + 150 + 4 + 40 = 228. draw_scale and
        // draw_bar repeat these gaps, so a change here must be made there too.
        m_scale_width = arrow + scaled(8) + std::max(m_feet_bar.length_px, m_metre_bar.length_px) +
                        scaled(4) + text_width;
        // The higher of two stacks: the arrow with its "N", or the two lines of text with their
        // spacing. With text 14 high that is max(40, 36) = 40.
        m_scale_height = std::max(arrow + m_text_height, 2 * m_text_height + scaled(8));
        const int w = m_view.view_width_px;
        const int h = m_view.view_height_px;
        const int margin = scaled(margin_px);
        // On a small surface a box may reach past an edge; it is stored as it is, and
        // emptiest_corner passes it over.
        m_scale_box[bottom_left] = {margin, h - margin - m_scale_height, margin + m_scale_width,
                                    h - margin};
        m_scale_box[bottom_right] = {w - margin - m_scale_width, h - margin - m_scale_height,
                                     w - margin, h - margin};
        m_scale_box[top_right] = {w - margin - m_scale_width, margin, w - margin,
                                  margin + m_scale_height};
    }

    // Nothing when the aircraft takes every corner, or the surface is too small for the scale.
    std::optional<Corner> emptiest_corner(unsigned blocked) const {
        std::optional<Corner> best;
        for (int c = 0; c < corner_count; ++c) {
            const PixelBox& box = m_scale_box[c];
            const bool fits = box.left >= 0 && box.top >= 0 && box.right <= m_view.view_width_px &&
                              box.bottom <= m_view.view_height_px && box.left < box.right;
            // The strict comparison leaves a tie to the corner named first in Corner: counts of 3,
            // 1 and 1 choose bottom_right.
            if (fits && (blocked & (1U << c)) == 0 &&
                (!best || m_drawn_in[c] < m_drawn_in[*best])) {
                best = static_cast<Corner>(c);
            }
        }
        return best;
    }

    void draw_bar(int x, int y, const ScaleBarLength& bar) {
        // A bar without length gets neither ticks nor text, so the scale may show just one of the
        // two.
        if (bar.length_px <= 0) {
            return;
        }
        const int tick = scaled(3);
        m_shapes->draw_line(x, y, x + bar.length_px, y);
        m_shapes->draw_line(x, y - tick, x, y + tick);
        m_shapes->draw_line(x + bar.length_px, y - tick, x + bar.length_px, y + tick);
        // The text is centred on the bar's height and is only noted here; m_labels.draw paints it
        // later, with its halo. The bar itself is drawn at once through m_shapes, so it is kept
        // with the other shapes.
        m_labels.fix(x + bar.length_px + scaled(4), y - m_text_height / 2, bar.text,
                     width_of(bar.text));
    }

    // Draws inside the box that lay_out_scale worked out and keep_free reserved, so what is drawn
    // here must stay within its width and height.
    void draw_scale(Corner corner) {
        const PixelBox& box = m_scale_box[corner];
        m_shapes->set_line_colour(platform::black);
        // North arrow: "N" over a shaft with its head; north is straight up in this projection.
        const int ax = box.left + scaled(north_arrow_px) / 2;
        const int tip = box.top + m_text_height + scaled(2);
        const int head = scaled(6);
        m_labels.fix(ax - width_of("N") / 2, box.top, "N", width_of("N"));
        m_shapes->set_line_width(scaled(2));
        m_shapes->draw_line(ax, tip, ax, box.bottom - scaled(2));
        m_shapes->draw_line(ax - scaled(5), tip + head, ax, tip);
        m_shapes->draw_line(ax + scaled(5), tip + head, ax, tip);
        m_shapes->set_line_width(scaled(1));
        const int bars_left = box.left + scaled(north_arrow_px) + scaled(8);
        const int middle = (box.top + box.bottom) / 2;
        // The bars stand half a text's height and a little more above and below the middle, so
        // their texts do not touch. In a box from 550 to 590 with text 14 high they are at 561 and
        // 579, with texts from 554 to 568 and from 572 to 586.
        draw_bar(bars_left, middle - m_text_height / 2 - scaled(2), m_feet_bar);
        draw_bar(bars_left, middle + m_text_height / 2 + scaled(2), m_metre_bar);
    }

    platform::Canvas& m_canvas;
    // The references are held for the length of the drawing only; the layout gets its own copy of
    // the view, because it outlives the painter.
    const ChartView& m_view;
    const airportdb::AirportRecord& m_airport;
    const settings::DisplayOptions& m_options;
    const geo::MagVarGrid& m_grid;
    // The layers and the scale are drawn through m_shapes: kept as drawn when asked for; the
    // labels are kept as offered.
    std::optional<KeptDrawing> m_kept;
    // Declared after m_kept, which it writes to, so that it is destroyed first.
    std::optional<KeepingCanvas> m_keeping;
    platform::Canvas* m_shapes = &m_canvas;
    double m_feet_per_px = 0;
    // Must stay above m_labels, whose initializer reads it: members are initialized in the order
    // they are declared.
    int m_text_height = 0;
    ClearLabels m_labels;
    std::vector<PixelPoint> m_corners;
    std::unordered_map<std::string, int> m_widths;
    ScaleBarLength m_feet_bar;
    ScaleBarLength m_metre_bar;
    int m_scale_width = 0;
    int m_scale_height = 0;
    std::array<PixelBox, corner_count> m_scale_box{};
    std::array<int, corner_count> m_drawn_in{};
    std::optional<AircraftFootprint> m_aircraft;
    ClearAircraftTaken m_taken;
};

} // namespace

ClearAirportLayout Draw_Clear_Airport(platform::Canvas& canvas, const ChartView& box,
                                      std::int32_t width_px, std::int32_t height_px,
                                      const airportdb::AirportRecord& airport,
                                      const settings::DisplayOptions& options,
                                      const geo::MagVarGrid& grid, const AircraftState* aircraft,
                                      KeepShapes keep) {
    // The view fitted to the surface is what the layout stores, so later footprints are worked out
    // with the same projection as the drawing.
    const ChartView view = proportional_view(box, width_px, height_px);
    return ClearPainter(canvas, view, airport, options, grid, keep).draw(aircraft);
}

// Answers what an aircraft would take without drawing or changing the layout. The result has the
// form of layout.taken, with label indices in rising order, so the two can be compared to see
// whether a move alters anything. With nothing drawn or no footprint it is empty.
ClearAircraftTaken clear_aircraft_takes(const ClearAirportLayout& layout,
                                        const AircraftState* aircraft) {
    ClearAircraftTaken taken;
    const std::optional<AircraftFootprint> now =
        layout.drawn ? footprint(layout.view, aircraft, layout.here_width, layout.text_height)
                     : std::nullopt;
    if (!now) {
        return taken;
    }
    taken.corners = corners_under(layout.scale_corners, *now);
    for (std::size_t i = 0; i < layout.contested.size(); ++i) {
        if (now->covers(layout.contested[i])) {
            taken.labels.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return taken;
}

// The result has three meanings: an empty list says that nothing needs repainting, a list of boxes
// says what to repaint, and no value says that moving labels is not enough and the airport must be
// drawn anew. In that last case the layout is left unchanged.
std::optional<std::vector<platform::PixelBox>> Move_Clear_Labels(ClearAirportLayout& layout,
                                                                 const AircraftState* aircraft) {
    if (!layout.drawn) {
        return std::vector<platform::PixelBox>();
    }
    // Repainting a region needs the shapes beneath the labels, and they exist only if the drawing
    // was asked to keep them.
    if (!layout.shapes) {
        return std::nullopt;
    }
    const std::optional<AircraftFootprint> now =
        footprint(layout.view, aircraft, layout.here_width, layout.text_height);
    const unsigned corners = now ? corners_under(layout.scale_corners, *now) : 0;
    // The choice of the scale's corner depends on the corners the aircraft covers, and the scale
    // is part of the kept shapes. Another set of corners may call for another choice, which labels
    // alone cannot make good.
    if (corners != layout.taken.corners) {
        return std::nullopt;
    }
    ClearLabels::Placement placement =
        layout.labels.place(now ? now->boxes() : std::vector<PixelBox>());
    // Both are replaced together: the new indices count into the new list of places, not the old
    // one.
    layout.contested = std::move(placement.contested);
    layout.taken.labels = std::move(placement.refused);
    return std::move(placement.changed);
}

void Redraw_Clear_Airport(platform::Canvas& canvas, const ClearAirportLayout& layout,
                          const platform::PixelBox& region) {
    // The canvas's clip holds its right and bottom edges.
    canvas.set_clip(
        platform::PixelBox{region.left, region.top, region.right - 1, region.bottom - 1});
    canvas.clear();
    // Shapes first and labels over them, as in the first drawing. The region is passed on as well,
    // so that what does not reach it can be skipped.
    if (layout.shapes) {
        layout.shapes->replay(canvas, region);
    }
    layout.labels.draw(canvas, region);
    canvas.set_line_width(1);
    // Lifts the clip again, or whatever the caller draws next would be cut to this region.
    canvas.set_clip(std::nullopt);
}

void Draw_Clear_Aircraft(platform::Canvas& canvas, const ClearAirportLayout& layout,
                         const AircraftState& aircraft) {
    // Worked out from the layout's stored sizes, so the symbol and its label land in the very
    // boxes the airport's labels were kept out of for this aircraft state.
    const std::optional<AircraftFootprint> taken =
        layout.drawn ? footprint(layout.view, &aircraft, layout.here_width, layout.text_height)
                     : std::nullopt;
    if (!taken) {
        return;
    }
    if (taken->here) {
        // A separate set with one fixed label gives the text the same halo as the airport's labels
        // without adding it to the layout, where it would be repainted with every region it
        // touches.
        ClearLabels here;
        here.fix(taken->here->x, taken->here->y, here_text, layout.here_width);
        here.draw(canvas, std::nullopt);
    }
    draw_clear_aircraft(canvas, taken->symbol);
    canvas.set_line_colour(platform::black);
    canvas.set_line_width(1);
}

void Draw_Clear_Chart(platform::Canvas& canvas, const ChartView& box, std::int32_t width_px,
                      std::int32_t height_px, const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, const geo::MagVarGrid& grid,
                      const AircraftState* aircraft) {
    // The airport goes first, already laid out around the aircraft, which is then drawn into the
    // room left for it. The layout is dropped afterwards, so there is no use in keeping the
    // shapes.
    const ClearAirportLayout layout = Draw_Clear_Airport(canvas, box, width_px, height_px, airport,
                                                         options, grid, aircraft, KeepShapes::no);
    if (aircraft) {
        Draw_Clear_Aircraft(canvas, layout, *aircraft);
    }
}

} // namespace velquist::chart
