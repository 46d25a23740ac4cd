// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/bounds_canvas.h"

#include <algorithm>
#include <limits>

namespace velquist::chart {

namespace {

// A pixel of rounding on each side of a shape's ideal outline.
constexpr int rounding_px = 1;

int clamped(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void BoundsCanvas::clear() {
    m_whole = true;
    m_painted.clear();
}

void BoundsCanvas::set_line_colour(platform::Rgb colour) {
    m_painted.set_line_colour(colour);
}

void BoundsCanvas::set_line_width(int width_px) {
    m_line_width = width_px;
    m_painted.set_line_width(width_px);
}

// Right and bottom just outside, as a PixelBox has them.
void BoundsCanvas::add(long long left, long long top, long long right, long long bottom) {
    const platform::PixelBox box{clamped(left), clamped(top), clamped(right), clamped(bottom)};
    if (!m_bounds) {
        m_bounds = box;
        return;
    }
    m_bounds = platform::PixelBox{
        std::min(m_bounds->left, box.left), std::min(m_bounds->top, box.top),
        std::max(m_bounds->right, box.right), std::max(m_bounds->bottom, box.bottom)};
}

// A shape from corner to corner with the current line along its edge, round caps included.
void BoundsCanvas::add_outlined(int left, int top, int right, int bottom) {
    const long long reach = std::max(m_line_width, 1) / 2 + 1 + rounding_px;
    add(std::min<long long>(left, right) - reach, std::min<long long>(top, bottom) - reach,
        std::max<long long>(left, right) + reach + 1, std::max<long long>(top, bottom) + reach + 1);
}

void BoundsCanvas::draw_line(int x1, int y1, int x2, int y2) {
    add_outlined(x1, y1, x2, y2);
    m_painted.draw_line(x1, y1, x2, y2);
}

void BoundsCanvas::draw_ellipse(int left, int top, int right, int bottom,
                                std::optional<platform::Rgb> fill) {
    add_outlined(left, top, right, bottom);
    m_painted.draw_ellipse(left, top, right, bottom, fill);
}

void BoundsCanvas::draw_rectangle(int left, int top, int right, int bottom) {
    add_outlined(left, top, right, bottom);
    m_painted.draw_rectangle(left, top, right, bottom);
}

void BoundsCanvas::draw_text(int x, int y, std::string_view cp1252) {
    if (!cp1252.empty()) {
        const long long height = m_painted.text_height();
        const long long overhang = height / 2 + rounding_px;
        add(x - overhang, y - rounding_px,
            x + static_cast<long long>(m_painted.text_width(cp1252)) + overhang,
            y + height + rounding_px);
    }
    m_painted.draw_text(x, y, cp1252);
}

int BoundsCanvas::text_height() const {
    return m_painted.text_height();
}

int BoundsCanvas::text_width(std::string_view cp1252) const {
    return m_painted.text_width(cp1252);
}

void BoundsCanvas::set_clip(std::optional<platform::PixelBox> box) {
    m_painted.set_clip(box);
}

} // namespace velquist::chart
