// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wide_line_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velquist::platform {

namespace {

// The raster engine's constants: its cubic for a quarter circle, and how flat a flattened curve is.
constexpr double quarter_circle_kappa = 0.5522847498;
constexpr double flattening_threshold = 0.25;
constexpr int flattening_levels = 9;

struct Point {
    double x = 0;
    double y = 0;
};

// A line as Qt's own line type computes it, operation for operation, so that every rounding falls
// where the stroker's does.
struct Segment {
    Point p1;
    Point p2;

    double dx() const { return p2.x - p1.x; }
    double dy() const { return p2.y - p1.y; }
    // Turns the direction (dx, dy) into (dy, -dx): a line from (0, 0) to (10, 0) gets the normal
    // (0, -10), which points up where y grows downwards.
    Segment normal() const { return {p1, {p1.x + dy(), p1.y - dx()}}; }
    void translate(double by_x, double by_y) {
        p1 = {p1.x + by_x, p1.y + by_y};
        p2 = {p2.x + by_x, p2.y + by_y};
    }
    void set_length(double length) {
        const double old = std::hypot(dx(), dy());
        // A zero-length segment has no direction and stays as it is, which also avoids dividing by
        // zero.
        if (old > 0) {
            p2 = {p1.x + length * (dx() / old), p1.y + length * (dy() / old)};
        }
    }
};

struct Cubic {
    Point a, b, c, d;

    // Halves the curve at its midpoint by repeated averaging; both halves share that point
    // exactly, so no gap opens. The outputs must not be this object, whose points are still read
    // after the first ones are set.
    void split(Cubic& first, Cubic& second) const {
        const Point mid{(b.x + c.x) * .5, (b.y + c.y) * .5};
        first.a = a;
        second.d = d;
        first.b = {(a.x + b.x) * .5, (a.y + b.y) * .5};
        second.c = {(c.x + d.x) * .5, (c.y + d.y) * .5};
        first.c = {(first.b.x + mid.x) * .5, (first.b.y + mid.y) * .5};
        second.b = {(second.c.x + mid.x) * .5, (second.c.y + mid.y) * .5};
        first.d = second.a = {(first.c.x + second.b.x) * .5, (first.c.y + second.b.y) * .5};
    }
};

// Appends the curve's flattened points after its start, halving it until each piece is flat.
void flatten(const Cubic& curve, std::vector<Point>& points) {
    // Each split uses up one level and adds one entry, so nine levels need ten places, and a curve
    // gives at most 2^9 = 512 points.
    Cubic stack[flattening_levels + 1];
    int levels[flattening_levels + 1];
    stack[0] = curve;
    levels[0] = flattening_levels;
    int top = 0;
    while (top >= 0) {
        Cubic& piece = stack[top];
        const double y4y1 = piece.d.y - piece.a.y;
        const double x4x1 = piece.d.x - piece.a.x;
        double length = std::abs(x4x1) + std::abs(y4y1);
        double off;
        if (length > 1.) {
            // These cross products grow with the chord's length as well as with the control
            // points' distance from it, so the test below scales the threshold by the length
            // instead of dividing.
            off = std::abs(x4x1 * (piece.a.y - piece.b.y) - y4y1 * (piece.a.x - piece.b.x)) +
                  std::abs(x4x1 * (piece.a.y - piece.c.y) - y4y1 * (piece.a.x - piece.c.x));
        } else {
            // The direction of so short a chord says little, as when a curve returns near its
            // start, so the control points' distance from the start is measured instead.
            off = std::abs(piece.a.x - piece.b.x) + std::abs(piece.a.y - piece.b.y) +
                  std::abs(piece.a.x - piece.c.x) + std::abs(piece.a.y - piece.c.y);
            length = 1.;
        }
        if (off < flattening_threshold * length || levels[top] == 0) {
            points.push_back(piece.d);
            --top;
        } else {
            Cubic first;
            Cubic second;
            piece.split(first, second);
            // The first half goes on top and is finished first, which keeps the points in order
            // along the curve.
            stack[top] = second;
            stack[top + 1] = first;
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

// A round cap about `focal` from the end of `previous` (the current point) to the start of
// `next`: two cubic quarter circles.
void round_cap(Point focal, const Segment& previous, const Segment& next, double offset,
               std::vector<Point>& points) {
    // For a line from (0, 0) to (10, 0) with offset 2, previous ends at (10, -2): the first
    // quarter runs to (12, 0), the second to next.p1 at (10, 2). The control points lie 0.5523 * 2
    // = 1.10 along the tangents.
    Segment l1 = previous;
    l1.translate(l1.dx(), l1.dy());
    l1.set_length(quarter_circle_kappa * offset);
    Segment l2{focal, previous.p2};
    l2.translate(-l2.dy(), l2.dx());
    l2.set_length(quarter_circle_kappa * offset);
    flatten({points.back(), l1.p2, l2.p2, l2.p1}, points);
    l2 = {l2.p1, {l2.p1.x - l2.dx(), l2.p1.y - l2.dy()}};
    l1.translate(next.p1.x - l1.p1.x, next.p1.y - l1.p1.y);
    flatten({points.back(), l2.p2, l1.p2, next.p1}, points);
}

// One side of the stroke: the line moved out by half the width to its left.
Segment offset_side(Point from, Point to, double offset) {
    Segment side{from, to};
    Segment normal = side.normal();
    normal.set_length(offset);
    side.translate(normal.dx(), normal.dy());
    return side;
}

struct Fixed {
    std::int64_t x = 0; // 26.6
    std::int64_t y = 0;

    bool operator==(const Fixed&) const = default;
};

std::int64_t to_26_6(double value) {
    const double scaled = value * 64;
    // The cast drops the fraction, so adding a half of the same sign rounds halves away from zero:
    // 1.5 becomes 2 and -1.5 becomes -2.
    return static_cast<std::int64_t>(static_cast<int>(scaled + std::copysign(0.5, scaled)));
}

// An edge of the outline over the rows whose centres it crosses, its x in 16.16 at the first row.
struct Edge {
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int64_t x = 0;
    std::int64_t slope = 0;
    int winding = 0;
};

struct Crossing {
    std::int64_t x = 0;
    int winding = 0;
};

constexpr std::int64_t half_16_16 = 1 << 15;

void add_edge(Fixed a, Fixed b, std::int32_t top, std::int32_t bottom, std::vector<Edge>& edges) {
    int winding = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        winding = -1;
    }
    // A row's centre is at 64 * row + 32. One lying exactly on a joint goes to an edge ending
    // there, not to one starting there: at y = 10.5 (672) the last row is 10 and the first is 11.
    // A horizontal edge thus gets no rows and returns below, before the division by b.y - a.y.
    const auto first_row = std::max<std::int64_t>(top, (a.y + 32) >> 6);
    const auto last_row = std::min<std::int64_t>(bottom, (b.y - 32) >> 6);
    if (first_row > last_row) {
        return;
    }
    // The added half makes the later shift by 16 round to the nearest pixel boundary: 3.25 gives 3
    // and 3.5 gives 4.
    const std::int64_t a_x = half_16_16 + a.x * 1024;
    std::int64_t x = a_x;
    std::int64_t slope = 0;
    if (b.x != a.x) {
        const double gradient = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
        slope = static_cast<int>(gradient * 65536.);
        const std::int64_t rise = first_row * 65536 + half_16_16 - a.y * 1024;
        x = a_x + static_cast<int>((slope * rise) >> 16);
    }
    edges.push_back({static_cast<std::int32_t>(first_row), static_cast<std::int32_t>(last_row), x,
                     slope, winding});
}

// Kept from line to line, so that a frame of lines allocates nothing after its first.
struct Scratch {
    std::vector<Point> points;
    std::vector<Fixed> outline;
    std::vector<Edge> edges;
    std::vector<std::size_t> active;
    std::vector<Crossing> crossings;
};

// The non-zero winding fill of the closed outline at pixel centres, cut to the surface.
void scan(Scratch& scratch, std::int32_t width, std::int32_t height,
          std::vector<PixelSpan>& spans) {
    const std::vector<Fixed>& outline = scratch.outline;
    std::vector<Edge>& edges = scratch.edges;
    std::vector<Crossing>& crossings = scratch.crossings;
    auto [low, high] = std::minmax_element(outline.begin(), outline.end(),
                                           [](Fixed a, Fixed b) { return a.y < b.y; });
    const auto top = static_cast<std::int32_t>(std::max<std::int64_t>(0, (low->y + 32) >> 6));
    const auto bottom =
        static_cast<std::int32_t>(std::min<std::int64_t>(height - 1, (high->y - 32) >> 6));
    if (top > bottom) {
        return;
    }
    edges.clear();
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        add_edge(outline[i], outline[i + 1], top, bottom, edges);
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.top < b.top; });
    const std::int64_t right = std::int64_t{width} * 65536;
    auto crossing_at = [right](const Edge& e, std::int32_t y) {
        // Crossings beyond the sides are clamped, not dropped: an edge left of the surface still
        // opens its span, now at 0.
        return std::clamp<std::int64_t>(e.x + (y - e.top) * e.slope, 0, right) >> 16;
    };
    auto add_span = [&spans](std::int32_t y, std::int64_t from, std::int64_t to) {
        if (from < to) {
            spans.push_back({y, static_cast<std::int32_t>(from), static_cast<std::int32_t>(to)});
        }
    };
    std::vector<std::size_t>& active = scratch.active;
    active.clear();
    std::size_t pending = 0;
    std::int32_t y = top;
    while (y <= bottom) {
        while (pending < edges.size() && edges[pending].top <= y) {
            active.push_back(pending++);
        }
        // After these two steps each active edge reaches y and each pending one starts below it,
        // so until ends up past y and the outer loop moves on.
        std::erase_if(active, [&](std::size_t i) { return edges[i].bottom < y; });
        // The rows until an edge starts or ends all cross the same edges.
        std::int32_t until = bottom + 1;
        if (pending < edges.size()) {
            until = std::min(until, edges[pending].top);
        }
        for (const std::size_t i : active) {
            until = std::min(until, edges[i].bottom + 1);
        }
        // The outline is closed, so the windings on a row add up to zero; with two edges they are
        // +1 and -1 and need no counting.
        if (active.size() == 2) {
            // One side in and the other out, as along most of a line.
            const Edge& a = edges[active[0]];
            const Edge& b = edges[active[1]];
            for (; y < until; ++y) {
                // The active list is in order of top row, not of x, so the smaller crossing is
                // found on each row.
                const std::int64_t xa = crossing_at(a, y);
                const std::int64_t xb = crossing_at(b, y);
                add_span(y, std::min(xa, xb), std::max(xa, xb));
            }
            continue;
        }
        for (; y < until; ++y) {
            crossings.clear();
            for (const std::size_t i : active) {
                crossings.push_back({crossing_at(edges[i], y), edges[i].winding});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
            int winding = 0;
            std::int64_t start = 0;
            // Windings +1, +1, -1, -1 at 3, 5, 8 and 9 give the single span 3 to 9, so overlapping
            // parts are not emitted twice.
            for (const Crossing& c : crossings) {
                const int before = winding;
                winding += c.winding;
                if (before == 0 && winding != 0) {
                    start = c.x;
                } else if (before != 0 && winding == 0) {
                    add_span(y, start, c.x);
                }
            }
        }
    }
}

bool within_limit(std::int32_t value) {
    // Compared on both sides because std::abs would overflow on the smallest 32-bit value.
    return value >= -wide_line_coordinate_limit && value <= wide_line_coordinate_limit;
}

} // namespace

bool wide_line_spans(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::int32_t width_px, std::int32_t surface_width, std::int32_t surface_height,
                     std::vector<PixelSpan>& spans) {
    // Cleared before the checks, so a refusal leaves no spans behind from an earlier line.
    spans.clear();
    if (width_px < 2 || width_px > wide_line_coordinate_limit || (x1 == x2 && y1 == y2) ||
        !within_limit(x1) || !within_limit(y1) || !within_limit(x2) || !within_limit(y2) ||
        surface_width <= 0 || surface_height <= 0 || surface_width > wide_line_coordinate_limit ||
        surface_height > wide_line_coordinate_limit) {
        return false;
    }
    // One per thread, so concurrent calls do not share buffers.
    thread_local Scratch scratch;
    std::vector<Point>& points = scratch.points;
    const double offset = width_px / 2.0;
    const Point start{static_cast<double>(x1), static_cast<double>(y1)};
    const Point end{static_cast<double>(x2), static_cast<double>(y2)};
    const Segment forward = offset_side(start, end, offset);
    const Segment backward = offset_side(end, start, offset);
    points.clear();
    points.push_back(forward.p1);
    points.push_back(forward.p2);
    round_cap(end, forward, backward, offset, points);
    // The first cap ended on backward.p1. round_cap starts from points.back(), so the far end of
    // this side must be added before the second cap.
    points.push_back(backward.p2);
    round_cap(start, backward, forward, offset, points);
    std::vector<Fixed>& outline = scratch.outline;
    outline.clear();
    for (const Point& p : points) {
        outline.push_back({to_26_6(p.x), to_26_6(p.y)});
    }
    // scan joins only neighbouring points, so the last must repeat the first.
    if (!(outline.front() == outline.back())) {
        outline.push_back(outline.front());
    }
    scan(scratch, surface_width, surface_height, spans);
    // True also when the line misses the surface; spans is then empty.
    return true;
}

} // namespace velquist::platform
