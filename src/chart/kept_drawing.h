// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::chart {

// A drawing kept shape by shape, each with the box of the pixels it may have painted
// (BoundsCanvas's boxes), so that any part of it can be painted again alone.
class KeptDrawing {
public:
    // Draws onto `canvas`, in their order, the shapes that may have painted a pixel of `region`;
    // the canvas is left at the colour and width of the last of them.
    void replay(platform::Canvas& canvas, const platform::PixelBox& region) const;
    // Room for `shapes` shapes, so that a large drawing is kept without moving it as it grows.
    void reserve(std::size_t shapes) { m_shapes.reserve(shapes); }

private:
    friend class KeepingCanvas;
    enum class Kind : unsigned char { clear, line, ellipse, rectangle, text };
    struct Shape {
        Kind kind = Kind::line;
        platform::Rgb colour;
        std::optional<platform::Rgb> fill;
        int width = 1;
        int a = 0;
        int b = 0;
        int c = 0;
        int d = 0;
        std::uint32_t text = 0; // into m_texts
        platform::PixelBox box;
    };

    std::vector<Shape> m_shapes;
    std::vector<std::string> m_texts;
};

// Passes every drawing on to another canvas and keeps it in a KeptDrawing. A clip is passed on
// but not kept, so the drawing is kept exactly only while nothing clips it.
class KeepingCanvas final : public platform::Canvas {
public:
    KeepingCanvas(platform::Canvas& painted, KeptDrawing& kept)
        : m_painted(painted)
        , m_kept(kept) {}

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

private:
    void keep(KeptDrawing::Kind kind, int a, int b, int c, int d, const platform::PixelBox& box);

    platform::Canvas& m_painted;
    KeptDrawing& m_kept;
    platform::Rgb m_colour = platform::black;
    int m_width = 1;
};

} // namespace velquist::chart
