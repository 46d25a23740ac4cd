// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"

namespace velquist::bench {

// Draws nothing, so that only the chart routines' own work is measured.
class NullCanvas final : public platform::Canvas {
public:
    void clear() override {}
    void set_line_colour(platform::Rgb) override {}
    void set_line_width(int) override {}
    void draw_line(int x1, int, int, int) override;
    void draw_ellipse(int left, int, int, int, std::optional<platform::Rgb>) override;
    void draw_rectangle(int, int, int, int) override {}
    void draw_text(int x, int, std::string_view text) override;
    int text_height() const override { return 13; }
    int text_width(std::string_view text) const override {
        return 7 * static_cast<int>(text.size());
    }
    void set_clip(std::optional<platform::PixelBox>) override {}
};

} // namespace velquist::bench
