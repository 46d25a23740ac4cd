// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velquist::platform {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PixelBox&) const = default;
};

inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb black{0, 0, 0};

// The drawing surface every chart routine paints through, so that the window's bitmap, the
// saved image and the printed page share one set of routines. Coordinates are device pixels,
// origin at the top-left; lines are solid in the current line colour and width, and drawing
// outside the surface is clipped.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Fills the whole surface with the chart's white background.
    virtual void clear() = 0;
    virtual void set_line_colour(Rgb colour) = 0;
    virtual void set_line_width(int width_px) = 0;
    virtual void draw_line(int x1, int y1, int x2, int y2) = 0;
    // The ellipse inscribed in the box from (left, top) to (right, bottom), outlined with the
    // current line, and filled with `fill` when one is given.
    virtual void draw_ellipse(int left, int top, int right, int bottom,
                              std::optional<Rgb> fill) = 0;
    // Outlined with the current line, not filled.
    virtual void draw_rectangle(int left, int top, int right, int bottom) = 0;
    // Windows-1252 text in the current line colour, its top-left corner at (x, y), on a
    // transparent background.
    virtual void draw_text(int x, int y, std::string_view cp1252) = 0;
    // The height of a line of text in pixels.
    virtual int text_height() const = 0;
    // How far a text drawn at x reaches to the right, in pixels.
    virtual int text_width(std::string_view cp1252) const = 0;
    // From now on only the box from (left, top) to (right, bottom) is painted; nullopt paints the
    // whole surface again.
    virtual void set_clip(std::optional<PixelBox> box) = 0;
};

} // namespace velquist::platform
