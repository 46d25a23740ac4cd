// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/bounds_canvas.h"

#include <algorithm>
#include <limits>

namespace velquist::chart {

namespace {

// A pixel of rounding on each side of a shape's ideal outline.
constexpr int rounding_px = 1;

// Box edges are summed in 64 bits and only then cut to int's range, so a corner close to the int
// limit stops at that limit instead of overflowing.
int clamped(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Right and bottom just outside, as a PixelBox has them.
platform::PixelBox outline_bounds(int left, int top, int right, int bottom, int line_width) {
    // A width of 0 or less counts as 1. Width 1 gives a reach of 0 + 1 + 1 = 2, so a line from
    // (10, 10) to (20, 10) gets the box 8, 8, 23, 13; width 5 gives a reach of 4.
    const long long reach = std::max(line_width, 1) / 2 + 1 + rounding_px;
    // The corners may come in either order, as a line drawn leftwards or upwards has them, so each
    // side takes the smaller or larger of the two.
    return {clamped(std::min<long long>(left, right) - reach),
            clamped(std::min<long long>(top, bottom) - reach),
            clamped(std::max<long long>(left, right) + reach + 1),
            clamped(std::max<long long>(top, bottom) + reach + 1)};
}

platform::PixelBox text_bounds(int x, int y, int width, int text_height) {
    // With a text height of 16 the overhang is 9, so a text 40 wide at (100, 50) gets the box 91,
    // 49, 149, 67.
    const long long overhang = text_height / 2 + rounding_px;
    return {clamped(x - overhang), clamped(static_cast<long long>(y) - rounding_px),
            clamped(static_cast<long long>(x) + width + overhang),
            clamped(static_cast<long long>(y) + text_height + rounding_px)};
}

void BoundsCanvas::clear() {
    // The surface's size is not known here, so a clear is kept as a flag that stays set, and the
    // box collected so far is left as it was.
    m_whole = true;
    m_painted.clear();
}

void BoundsCanvas::set_line_colour(platform::Rgb colour) {
    m_painted.set_line_colour(colour);
}

void BoundsCanvas::set_line_width(int width_px) {
    // Kept as well as passed on, because the reach of the shapes drawn afterwards depends on it.
    m_line_width = width_px;
    m_painted.set_line_width(width_px);
}

void BoundsCanvas::add(const platform::PixelBox& box) {
    // The first box is taken as it is: joined to a box of zeros, it would stretch to the surface's
    // corner.
    if (!m_bounds) {
        m_bounds = box;
        return;
    }
    m_bounds = platform::PixelBox{
        std::min(m_bounds->left, box.left), std::min(m_bounds->top, box.top),
        std::max(m_bounds->right, box.right), std::max(m_bounds->bottom, box.bottom)};
}

void BoundsCanvas::draw_line(int x1, int y1, int x2, int y2) {
    add(outline_bounds(x1, y1, x2, y2, m_line_width));
    m_painted.draw_line(x1, y1, x2, y2);
}

void BoundsCanvas::draw_ellipse(int left, int top, int right, int bottom,
                                std::optional<platform::Rgb> fill) {
    add(outline_bounds(left, top, right, bottom, m_line_width));
    m_painted.draw_ellipse(left, top, right, bottom, fill);
}

void BoundsCanvas::draw_rectangle(int left, int top, int right, int bottom) {
    add(outline_bounds(left, top, right, bottom, m_line_width));
    m_painted.draw_rectangle(left, top, right, bottom);
}

void BoundsCanvas::draw_text(int x, int y, std::string_view cp1252) {
    // An empty text must not grow the box, since its overhang alone would give it an area even at
    // width 0.
    if (!cp1252.empty()) {
        add(text_bounds(x, y, m_painted.text_width(cp1252), m_painted.text_height()));
    }
    m_painted.draw_text(x, y, cp1252);
}
int BoundsCanvas::text_height() const {
    return m_painted.text_height();
}

int BoundsCanvas::text_width(std::string_view cp1252) const {
    return m_painted.text_width(cp1252);
}

// The clip does not narrow the collected box, which may therefore cover pixels the clip kept from
// being painted.
void BoundsCanvas::set_clip(std::optional<platform::PixelBox> box) {
    m_painted.set_clip(box);
}

} // namespace velquist::chart
