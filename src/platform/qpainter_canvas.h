// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QPainter>

namespace velquist::platform {

// A Canvas over any paint device: the window's persistent QImage, an exported image or the
// printer. It paints for as long as it lives; drawing is aliased so that a pixel means a pixel.
class QPainterCanvas final : public Canvas {
public:
    QPainterCanvas(QPaintDevice& device, const QFont& font);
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

    // False when the device would not start painting (a printer that cannot start the page).
    bool painting() const;
    // Ends the painting; false when the device refused it (a printer that could not end the
    // document). Drawing afterwards does nothing.
    [[nodiscard]] bool finish();

private:
    void apply_pen();

    QPaintDevice& m_device;
    QPainter m_painter;
    QColor m_line_colour;
    int m_line_width = 1;
    int m_text_ascent = 0;
    int m_text_height = 0;
};

} // namespace velquist::platform
