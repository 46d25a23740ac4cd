// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas_stamps.h"

#include "platform/qt_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace velquist::platform {

namespace {

// Caches small shapes and texts as horizontal runs of opaque pixels, so drawing one again is a
// matter of filling spans. A request builds a key and looks it up; on a miss, painted() draws
// through QPainter into a transparent image and splits it into runs relative to an anchor, and
// put() later fills them at a given position. A null result tells the caller to draw the item
// directly. Returned pointers lead into the maps, which a later request may clear, so a stamp must
// be used before the next one is asked for.
enum ShapeKind { line_shape = 1, ellipse_shape = 2 };

// Beyond this many pixels of box a stamp costs more than drawing the shape itself.
constexpr std::int64_t max_stamp_area = std::int64_t{64} * 64;
constexpr std::size_t max_entries = 4096;

// Qt gives cap and join styles separate bits, so the combined value keeps each pair distinct.
int pen_ends(const QPen& pen) {
    return static_cast<int>(pen.capStyle()) | static_cast<int>(pen.joinStyle());
}

// The box a shape spans fits a stamp; its sides come from pixel differences of any size.
bool fits(std::int64_t width, std::int64_t height) {
    // Bounding each side first keeps the product from overflowing. A span of 63 covers 64 pixels,
    // so 63 by 63 just fits (64 * 64 = 4096) and 63 by 64 does not (4160).
    return width >= 0 && height >= 0 && width < max_stamp_area && height < max_stamp_area &&
           (width + 1) * (height + 1) <= max_stamp_area;
}

QImage blank(int width, int height) {
    // The new image's pixels are uninitialised; painted() clears them before drawing.
    return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
}

template <typename Map> void make_room(Map& map) {
    if (map.size() >= max_entries) {
        // Drops the whole map rather than single entries, which also invalidates the stamps handed
        // out from it.
        map.clear();
    }
}

} // namespace

std::size_t CanvasStamps::ShapeKeyHash::operator()(const ShapeKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.kind);
    for (const std::size_t part :
         {static_cast<std::size_t>(k.dx), static_cast<std::size_t>(k.dy),
          static_cast<std::size_t>(k.pen), static_cast<std::size_t>(k.pen_width),
          static_cast<std::size_t>(k.pen_ends), static_cast<std::size_t>(k.fill),
          static_cast<std::size_t>(k.filled)}) {
        // Takes in each field of the key in turn; the multiplication makes their order count, so
        // swapped dx and dy usually hash apart.
        h = h * 1000003u ^ part;
    }
    return h;
}

std::size_t CanvasStamps::TextKeyHash::operator()(const TextKey& k) const {
    return std::hash<std::string>()(k.cp1252) * 1000003u ^ k.colour;
}

std::optional<CanvasStamps::Stamp>
CanvasStamps::painted(QImage image, QPoint anchor, const std::function<void(QPainter&)>& paint) {
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter painter(&image);
        // Without smoothing, an opaque pen leaves each pixel fully painted or untouched, which is
        // what lets put() overwrite instead of blend.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        paint(painter);
    }
    // A pixel on the border may have been cut off with more beyond it: such a shape is drawn
    // as it is every time instead.
    const int width = image.width();
    const int height = image.height();
    Stamp stamp;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width;) {
            const QRgb pixel = row[x];
            if (qAlpha(pixel) == 0) {
                ++x;
                continue;
            }
            // A partly transparent pixel would need blending with what lies beneath it, which a
            // run cannot do, so it rules out the stamp as well.
            if (qAlpha(pixel) != 255 || y == 0 || y == height - 1 || x == 0) {
                return std::nullopt;
            }
            int end = x + 1;
            while (end < width && row[end] == pixel) {
                ++end;
            }
            if (end == width) {
                return std::nullopt;
            }
            // Offsets are relative to the anchor: equal pixels at x 5 to 8 with the anchor at 4
            // give dx 1 and length 4.
            stamp.runs.push_back({x - anchor.x(), y - anchor.y(), end - x, pixel});
            x = end;
        }
    }
    return stamp;
}

const CanvasStamps::Stamp* CanvasStamps::line(std::int64_t dx_px, std::int64_t dy_px,
                                              const QPen& pen) {
    // One-pixel lines take Qt's cosmetic path, whose pixels depend on where the line lies.
    if (pen.width() < 2 || !fits(std::abs(dx_px), std::abs(dy_px))) {
        return nullptr;
    }
    // Narrowing cannot lose anything here, because fits() has already limited both sides.
    const auto dx = static_cast<int>(dx_px);
    const auto dy = static_cast<int>(dy_px);
    const int width = std::abs(dx);
    const int height = std::abs(dy);
    // Of the pen, only colour, width and ends are in the key, so callers must pass solid, opaque
    // pens; others would share a stamp with them. The signs of dx and dy are kept because the
    // stamp is placed by the line's start.
    const ShapeKey key{line_shape, dx, dy, pen.color().rgb(), pen.width(), pen_ends(pen), 0, false};
    auto found = m_shapes.find(key);
    if (found == m_shapes.end()) {
        make_room(m_shapes);
        const int margin = pen.width() + 2;
        // The anchor is the line's start, wherever that lies in the box the line spans.
        const QPoint start(margin + std::max(0, -dx), margin + std::max(0, -dy));
        found =
            m_shapes
                .emplace(key, painted(blank(width + 2 * margin + 1, height + 2 * margin + 1), start,
                                      [&](QPainter& painter) {
                                          painter.setPen(pen);
                                          painter.drawLine(QLineF(start, start + QPoint(dx, dy)));
                                      }))
                .first;
    }
    // A failed stamp stays in the map as an empty entry, so the shape is not painted and rejected
    // again on the next request.
    return found->second ? &*found->second : nullptr;
}

const CanvasStamps::Stamp* CanvasStamps::ellipse(std::int64_t width_px, std::int64_t height_px,
                                                 const QPen& pen, const QBrush& brush) {
    if (!fits(width_px, height_px)) {
        return nullptr;
    }
    const auto width = static_cast<int>(width_px);
    const auto height = static_cast<int>(height_px);
    const bool filled = brush.style() != Qt::NoBrush;
    const ShapeKey key{ellipse_shape,
                       width,
                       height,
                       pen.color().rgb(),
                       pen.width(),
                       pen_ends(pen),
                       filled ? brush.color().rgb() : 0,
                       filled};
    auto found = m_shapes.find(key);
    if (found == m_shapes.end()) {
        make_room(m_shapes);
        const int margin = pen.width() + 2;
        // The anchor is the top-left corner of the ellipse's box, not its centre; the margin
        // leaves room for the outline, which extends outside the box.
        const QPoint corner(margin, margin);
        found = m_shapes
                    .emplace(key,
                             painted(blank(width + 2 * margin + 1, height + 2 * margin + 1), corner,
                                     [&](QPainter& painter) {
                                         painter.setPen(pen);
                                         painter.setBrush(brush);
                                         painter.drawEllipse(
                                             QRectF(corner, corner + QPoint(width, height)));
                                     }))
                    .first;
    }
    return found->second ? &*found->second : nullptr;
}

const CanvasStamps::Stamp* CanvasStamps::text(std::string_view cp1252, const QPen& pen,
                                              const QFont& font, int ascent,
                                              const QImage& surface) {
    // Font, ascent and resolution are not in the key, so the cached texts hold for one combination
    // and are all dropped when any of them changes.
    if (!(font == m_text_font) || ascent != m_text_ascent ||
        surface.dotsPerMeterX() != m_text_dots_per_metre_x ||
        surface.dotsPerMeterY() != m_text_dots_per_metre_y) {
        m_texts.clear();
        m_text_font = font;
        m_text_ascent = ascent;
        m_text_dots_per_metre_x = surface.dotsPerMeterX();
        m_text_dots_per_metre_y = surface.dotsPerMeterY();
    }
    // The probe is a member so that its string buffer is reused, and a text already cached usually
    // needs no allocation.
    m_text_probe.colour = pen.color().rgb();
    m_text_probe.cp1252.assign(cp1252);
    auto found = m_texts.find(m_text_probe);
    if (found == m_texts.end()) {
        make_room(m_texts);
        const QString text = to_qstring(cp1252);
        const QFontMetrics metrics(font, &surface);
        // Room for glyphs reaching out of the text's advance on every side.
        const int margin = metrics.height() / 2 + 2;
        const QPoint corner(margin, margin);
        QImage image =
            blank(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin);
        // Fonts sized in points scale with resolution, so the image must match the surface or the
        // glyphs would come out at another size.
        image.setDotsPerMeterX(surface.dotsPerMeterX());
        image.setDotsPerMeterY(surface.dotsPerMeterY());
        found = m_texts
                    .emplace(m_text_probe,
                             painted(std::move(image), corner,
                                     [&](QPainter& painter) {
                                         painter.setPen(pen);
                                         painter.setFont(font);
                                         // drawText takes the baseline, so adding the ascent puts
                                         // the top of the text at the anchor.
                                         painter.drawText(QPointF(corner.x(), corner.y() + ascent),
                                                          text);
                                     }))
                    .first;
    }
    return found->second ? &*found->second : nullptr;
}

// Fills the runs with the anchor at (x, y), clipped to the surface. The pixels must be 32 bits
// each, in a layout where an opaque QRgb can be stored as it is.
void CanvasStamps::put(uchar* pixels, qsizetype stride, int width, int height, const Stamp& stamp,
                       int x, int y) {
    for (const Run& run : stamp.runs) {
        const long row = static_cast<long>(y) + run.dy;
        if (row < 0 || row >= height) {
            continue;
        }
        // A run with dx 1 and length 4 drawn at x -2 would cover -1 to 2; clipping leaves pixels 0
        // to 2.
        const long from = std::max(0L, static_cast<long>(x) + run.dx);
        const long to =
            std::min(static_cast<long>(width), static_cast<long>(x) + run.dx + run.length);
        if (from >= to) {
            continue;
        }
        // The stride counts bytes, so the row offset is added before the cast to pixels.
        auto* line = reinterpret_cast<QRgb*>(pixels + row * stride);
        std::fill(line + from, line + to, run.colour);
    }
}

} // namespace velquist::platform
