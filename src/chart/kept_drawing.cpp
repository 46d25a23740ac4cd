// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/kept_drawing.h"

#include "chart/bounds_canvas.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velquist::chart {

namespace {

// Records drawing calls while passing them on, then paints chosen parts of the record again.
// KeepingCanvas stores each shape with the colour and width in force and a pixel box, then
// forwards the call to the painted canvas; replay walks the shapes and skips those that cannot
// touch the region. Storing the colour and width per shape is what lets replay skip shapes without
// losing the state of later ones. The shapes must stay in drawing order, because later ones paint
// over earlier ones.
bool meets(const platform::PixelBox& a, const platform::PixelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a line of `width` from (x1, y1) to (x2, y2) may paint a pixel of `region`: a long
// slanted line's box holds far more than the line. Every pixel it paints has its centre within
// half the width of the segment, and a pixel or so of rounding; the segment is cut to the region
// grown by more than that.
bool line_reaches(int x1, int y1, int x2, int y2, int width, const platform::PixelBox& region) {
    // A width below 1 counts as 1, so the margin is at least 3.5 pixels; a width of 5 gives 5.5.
    const double margin = std::max(width, 1) / 2.0 + 3;
    const double left = region.left - margin;
    const double top = region.top - margin;
    const double right = region.right + margin;
    const double bottom = region.bottom + margin;
    // Widened to double before subtracting, so endpoints far apart cannot overflow an int.
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    double from = 0;
    double to = 1;
    // Each side of the grown region cuts the part of the segment (from..to) that lies inside.
    for (const auto& [towards, room] : {std::pair(-dx, x1 - left), std::pair(dx, right - x1),
                                        std::pair(-dy, y1 - top), std::pair(dy, bottom - y1)}) {
        // The segment runs parallel to this side, so it is wholly within it or wholly beyond it,
        // and dividing by towards would be meaningless.
        if (towards == 0) {
            if (room < 0) {
                return false;
            }
            continue;
        }
        const double at = room / towards;
        // A negative value means the segment heads inward across this side, which raises the entry
        // point; a positive one lowers the exit. For x from 0 to 100 and grown sides at 20 and 60,
        // the left side gives -20 / -100 = 0.2 and the right side 60 / 100 = 0.6, leaving
        // 0.2..0.6.
        if (towards < 0) {
            from = std::max(from, at);
        } else {
            to = std::min(to, at);
        }
    }
    // When the entry lies past the exit, no part of the segment is inside all four sides.
    return from <= to;
}

// The box kept for a clear, which has no bounds of its own, so that replay does not skip it.
constexpr platform::PixelBox everywhere{
    std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
    std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};

} // namespace

void KeptDrawing::replay(platform::Canvas& canvas, const platform::PixelBox& region) const {
    // Both start empty, so the first shape painted sets colour and width whatever the canvas held
    // before.
    std::optional<platform::Rgb> colour;
    std::optional<int> width;
    for (const Shape& shape : m_shapes) {
        if (!meets(shape.box, region) ||
            (shape.kind == Kind::line &&
             !line_reaches(shape.a, shape.b, shape.c, shape.d, shape.width, region))) {
            continue;
        }
        if (colour != shape.colour) {
            colour = shape.colour;
            canvas.set_line_colour(shape.colour);
        }
        if (width != shape.width) {
            width = shape.width;
            canvas.set_line_width(shape.width);
        }
        switch (shape.kind) {
        case Kind::clear:
            canvas.clear();
            break;
        case Kind::line:
            canvas.draw_line(shape.a, shape.b, shape.c, shape.d);
            break;
        case Kind::ellipse:
            canvas.draw_ellipse(shape.a, shape.b, shape.c, shape.d, shape.fill);
            break;
        case Kind::rectangle:
            canvas.draw_rectangle(shape.a, shape.b, shape.c, shape.d);
            break;
        case Kind::text:
            canvas.draw_text(shape.a, shape.b, m_texts[shape.text]);
            break;
        }
    }
}

void KeepingCanvas::keep(KeptDrawing::Kind kind, int a, int b, int c, int d,
                         const platform::PixelBox& box) {
    // Fill and text index are placeholders here; draw_ellipse and draw_text complete them through
    // back(), so no other shape may be pushed in between.
    m_kept.m_shapes.push_back({kind, m_colour, std::nullopt, m_width, a, b, c, d, 0, box});
}

void KeepingCanvas::clear() {
    keep(KeptDrawing::Kind::clear, 0, 0, 0, 0, everywhere);
    m_painted.clear();
}

void KeepingCanvas::set_line_colour(platform::Rgb colour) {
    m_colour = colour;
    m_painted.set_line_colour(colour);
}

void KeepingCanvas::set_line_width(int width_px) {
    m_width = width_px;
    m_painted.set_line_width(width_px);
}

void KeepingCanvas::draw_line(int x1, int y1, int x2, int y2) {
    keep(KeptDrawing::Kind::line, x1, y1, x2, y2, outline_bounds(x1, y1, x2, y2, m_width));
    m_painted.draw_line(x1, y1, x2, y2);
}

void KeepingCanvas::draw_ellipse(int left, int top, int right, int bottom,
                                 std::optional<platform::Rgb> fill) {
    keep(KeptDrawing::Kind::ellipse, left, top, right, bottom,
         outline_bounds(left, top, right, bottom, m_width));
    m_kept.m_shapes.back().fill = fill;
    m_painted.draw_ellipse(left, top, right, bottom, fill);
}

void KeepingCanvas::draw_rectangle(int left, int top, int right, int bottom) {
    keep(KeptDrawing::Kind::rectangle, left, top, right, bottom,
         outline_bounds(left, top, right, bottom, m_width));
    m_painted.draw_rectangle(left, top, right, bottom);
}

void KeepingCanvas::draw_text(int x, int y, std::string_view cp1252) {
    // Empty text is still passed on but leaves no shape to replay.
    if (!cp1252.empty()) {
        keep(KeptDrawing::Kind::text, x, y, 0, 0,
             text_bounds(x, y, m_painted.text_width(cp1252), m_painted.text_height()));
        // Taken before the string is added, so the size is the index the new string will get.
        m_kept.m_shapes.back().text = static_cast<std::uint32_t>(m_kept.m_texts.size());
        m_kept.m_texts.emplace_back(cp1252);
    }
    m_painted.draw_text(x, y, cp1252);
}

int KeepingCanvas::text_height() const {
    return m_painted.text_height();
}

int KeepingCanvas::text_width(std::string_view cp1252) const {
    return m_painted.text_width(cp1252);
}

void KeepingCanvas::set_clip(std::optional<platform::PixelBox> box) {
    m_painted.set_clip(box);
}

} // namespace velquist::chart
