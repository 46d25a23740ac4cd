// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"

#include <optional>
#include <string_view>

namespace velquist::chart {

// The box of every pixel a shape from corner to corner may paint with a line `line_width` wide
// along its edge: its round caps and a pixel of rounding included.
platform::PixelBox outline_bounds(int left, int top, int right, int bottom, int line_width);
// The box of every pixel a text `width` wide (its advance) drawn at (x, y) may paint: half a
// line's height either side, a glyph may overhang its advance, and a pixel above and below.
platform::PixelBox text_bounds(int x, int y, int width, int text_height);

// Passes every drawing on to another canvas and keeps the box of every pixel it may have
// painted, so that what is drawn over a kept picture can later be taken off it again. The box
// is generous rather than exact: a line reaches past its ends by its round cap and a pixel of
// rounding, a text by half a line's height either side of its advance (a glyph may overhang
// it) and a pixel above and below. It is not cut to the surface.
class BoundsCanvas final : public platform::Canvas {
public:
    explicit BoundsCanvas(platform::Canvas& painted)
        : m_painted(painted) {}

    void clear() override;
    void set_line_colour(platform::Rgb colour) override;
    void set_line_width(int width_px) override;
    void draw_line(int x1, int y1, int x2, int y2) override;
    void draw_ellipse(int left, int top, int right, int bottom,
                      std::optional<platform::Rgb> fill) override;
    void draw_rectangle(int left, int top, int right, int bottom) override;
    void draw_text(int x, int y, std::string_view cp1252) override;
    int text_height() const override;
    int text_width(std::string_view cp1252) const override;
    void set_clip(std::optional<platform::PixelBox> box) override;

    // The box of what was drawn; nullopt while nothing was.
    const std::optional<platform::PixelBox>& bounds() const { return m_bounds; }
    // True once the whole surface was cleared, which the box does not count.
    bool whole() const { return m_whole; }

private:
    void add(const platform::PixelBox& box);

    platform::Canvas& m_painted;
    int m_line_width = 1;
    std::optional<platform::PixelBox> m_bounds;
    bool m_whole = false;
};

} // namespace velquist::chart
