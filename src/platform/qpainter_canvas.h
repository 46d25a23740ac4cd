// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "platform/canvas_stamps.h"
#include "platform/wide_line_spans.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <vector>

namespace velquist::platform {

// A Canvas over any paint device: the window's persistent QImage, an exported image or the
// printer. It paints for as long as it lives; drawing is aliased so that a pixel means a pixel.
// On an image, repeated shapes and texts come from `stamps` (its own when none is given), which
// the caller may keep from frame to frame, and other wide lines are filled from their spans.
class QPainterCanvas final : public Canvas {
public:
    QPainterCanvas(QPaintDevice& device, const QFont& font, CanvasStamps* stamps = nullptr);
    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;

    void clear() override;
    void set_line_colour(Rgb colour) override;
    void set_line_width(int width_px) override;
    void draw_line(int x1, int y1, int x2, int y2) override;
    void draw_ellipse(int left, int top, int right, int bottom, std::optional<Rgb> fill) override;
    void draw_rectangle(int left, int top, int right, int bottom) override;
    void draw_text(int x, int y, std::string_view cp1252) override;
    int text_height() const override;
    int text_width(std::string_view cp1252) const override;
    void set_clip(std::optional<PixelBox> box) override;

    // False when the device would not start painting (a printer that cannot start the page).
    bool painting() const;
    // Ends the painting; false when the device refused it (a printer that could not end the
    // document). Drawing afterwards does nothing.
    [[nodiscard]] bool finish();

private:
    struct KeptPen {
        Rgb colour;
        int width = 0;
        QPen pen;
    };

    void choose_pen();
    void use_pen();
    void put(const CanvasStamps::Stamp& stamp, int x, int y);
    void fill(const std::vector<PixelSpan>& spans);

    QPaintDevice& m_device;
    CanvasStamps m_own_stamps;
    CanvasStamps& m_stamps;
    QPainter m_painter;
    // Stamps are put straight into a 32-bit image's pixels, the very buffer the painter paints
    // (its begin has made the image's data its own); a printer gets the shapes themselves.
    QImage* m_image = nullptr;
    uchar* m_pixels = nullptr;
    // Stamps ignore the painter's clip, so a clipped image is painted shape by shape.
    bool m_clipped = false;
    QFont m_font;
    // The chart switches between a few pens thousands of times a frame, and most shapes never
    // reach the painter: each pen is made once, and handed to the painter only when it paints.
    std::vector<KeptPen> m_pens;
    QFontMetrics m_metrics;
    QPen m_pen;
    bool m_painter_has_pen = false;
    std::vector<PixelSpan> m_spans;
    Rgb m_line_colour = black;
    int m_line_width = 1;
    int m_text_ascent = 0;
    int m_text_height = 0;
};

} // namespace velquist::platform
