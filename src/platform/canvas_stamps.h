// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPainter;

namespace velquist::platform {

// Shapes and texts a chart draws thousands of times, kept ready so that each is drawn again at
// the cost of copying its pixels. An aliased shape with integer corners, or a text at an integer
// pixel, rasterises to the same pixels wherever it is put, so it is painted once by QPainter onto
// a transparent image and kept as runs of opaque pixels relative to its anchor. Keep one across
// frames to keep what it has learnt: it is bounded, and forgets its texts when the font changes.
class CanvasStamps {
public:
    // A row segment of one colour, relative to the anchor.
    struct Run {
        int dx = 0;
        int dy = 0;
        int length = 0;
        QRgb colour = 0;
    };
    struct Stamp {
        std::vector<Run> runs;
    };

    // The stamp of a line from the anchor to (dx, dy); nullptr when the line is too long for a
    // stamp to pay off or too thin to have the same pixels everywhere.
    const Stamp* line(std::int64_t dx, std::int64_t dy, const QPen& pen);
    // The stamp of an ellipse in the box from the anchor to (width, height); nullptr when the box
    // is too large.
    const Stamp* ellipse(std::int64_t width, std::int64_t height, const QPen& pen,
                         const QBrush& brush);
    // The stamp of a text whose top-left corner is the anchor, as it is drawn on `surface`
    // (whose resolution sizes the font) with the font's ascent there; nullptr when its glyphs
    // are not all opaque.
    const Stamp* text(std::string_view cp1252, const QPen& pen, const QFont& font, int ascent,
                      const QImage& surface);

    // Copies the stamp into 32-bit pixels `width` x `height` with `stride` bytes a row, its
    // anchor at (x, y), cut at the edges.
    static void put(uchar* pixels, qsizetype stride, int width, int height, const Stamp& stamp,
                    int x, int y);

private:
    struct ShapeKey {
        int kind = 0;
        int dx = 0;
        int dy = 0;
        QRgb pen = 0;
        int pen_width = 0;
        int pen_ends = 0; // cap and join style
        QRgb fill = 0;
        bool filled = false;

        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeKeyHash {
        std::size_t operator()(const ShapeKey& k) const;
    };
    struct TextKey {
        QRgb colour = 0;
        std::string cp1252;

        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };

    // Paints a shape or text once onto the blank image, anchored at `anchor`; nullopt
    // when it left a pixel that is neither opaque nor untouched.
    static std::optional<Stamp> painted(QImage image, QPoint anchor,
                                        const std::function<void(QPainter&)>& paint);

    std::unordered_map<ShapeKey, std::optional<Stamp>, ShapeKeyHash> m_shapes;
    std::unordered_map<TextKey, std::optional<Stamp>, TextKeyHash> m_texts;
    // Reused for every look-up, so that finding a known text allocates nothing.
    TextKey m_text_probe;
    QFont m_text_font;
    int m_text_ascent = 0;
    int m_text_dots_per_metre_x = 0;
    int m_text_dots_per_metre_y = 0;
};

} // namespace velquist::platform
