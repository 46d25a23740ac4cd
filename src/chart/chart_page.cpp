// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_page.h"

#include "base/rounding.h"
#include "chart/chart_renderer.h"
#include "chart/chart_text.h"
#include "chart/styled_chart.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::chart {

namespace {

// Lays out the chart with its title and frequency lines, for a printed page or a saved picture.
// The caller of Print_Chart_Page first runs fit_chart_to_page(), which stores the chart's part of
// the page in the view; the clip and the chart drawing then rely on it. On paper a wrapping canvas
// widens lines to the printer's resolution, while a picture is drawn straight on its own canvas.
// In both, the text comes last and lies over the chart.
constexpr platform::Rgb text_black{0, 0, 0};
constexpr double screen_dots_per_inch = 96.0;
constexpr double thinnest_line_mm = 0.25;
constexpr double mm_per_inch = 25.4;

// The page's canvas with every line as wide on paper as on screen.
class PageLines final : public platform::Canvas {
public:
    PageLines(platform::Canvas& page, int dots_per_inch)
        : m_page(page)
        , m_dots_per_inch(dots_per_inch) {}

    void clear() override { m_page.clear(); }
    void set_line_colour(platform::Rgb colour) override { m_page.set_line_colour(colour); }
    void set_line_width(int width_px) override {
        // The one call that is changed on its way through; coordinates are passed on as they are,
        // since they are already in page pixels.
        m_page.set_line_width(page_line_width(width_px, m_dots_per_inch));
    }
    void draw_line(int x1, int y1, int x2, int y2) override { m_page.draw_line(x1, y1, x2, y2); }
    void draw_ellipse(int left, int top, int right, int bottom,
                      std::optional<platform::Rgb> fill) override {
        m_page.draw_ellipse(left, top, right, bottom, fill);
    }
    void draw_rectangle(int left, int top, int right, int bottom) override {
        m_page.draw_rectangle(left, top, right, bottom);
    }
    void draw_text(int x, int y, std::string_view cp1252) override {
        m_page.draw_text(x, y, cp1252);
    }
    int text_height() const override { return m_page.text_height(); }
    int text_width(std::string_view cp1252) const override { return m_page.text_width(cp1252); }
    void set_clip(std::optional<platform::PixelBox> box) override { m_page.set_clip(box); }

private:
    // Held by reference, so the page must outlive this wrapper. Clip and colour set through either
    // one act on the same page.
    platform::Canvas& m_page;
    int m_dots_per_inch;
};

void draw_lines(platform::Canvas& canvas, const std::vector<std::string>& lines) {
    // Set here because the chart drawn before may have left another colour.
    canvas.set_line_colour(text_black);
    // Measured on the target canvas, so the spacing follows its font and resolution: at a height
    // of 40 the third line starts at y = 80.
    const int line_height = canvas.text_height();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        canvas.draw_text(0, static_cast<int>(i) * line_height, lines[i]);
    }
}

std::vector<std::string> with_frequencies(std::vector<std::string> lines,
                                          const airportdb::AirportRecord& airport) {
    for (std::string& line : frequency_lines(airport)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

int page_line_width(int screen_px, int dots_per_inch) {
    // At 300 dots per inch, 1 pixel gives 3.125 against a minimum of about 2.95, so the line is 3
    // dots wide. As 1/96 inch is about 0.265 mm, the minimum decides only for widths below 1, such
    // as 0.
    const double wide = screen_px * dots_per_inch / screen_dots_per_inch;
    const double thinnest = thinnest_line_mm * dots_per_inch / mm_per_inch;
    return static_cast<int>(base::round_half_even(std::max(wide, thinnest)));
}

bool landscape_page(const ChartView& view) {
    // A square window counts as portrait.
    return view.view_width_px > view.view_height_px;
}

// Compared in 64 bits: the sizes multiplied may pass 2^31.
void fit_chart_to_page(ChartView& view, std::int32_t printable_width,
                       std::int32_t printable_height) {
    // At least 1, so that a window without width or height cannot cause a division by zero below.
    const std::int64_t window_width = std::max(view.view_width_px, 1);
    const std::int64_t window_height = std::max(view.view_height_px, 1);
    // Compares the two aspects by cross-multiplying, which needs no division. For a printable area
    // of 3000 by 2000, a 1600 by 900 window gives 2,700,000 <= 3,200,000, so the width is filled
    // and the height is 1687.5, rounded to 1688. An 800 by 600 window gives 1,800,000 > 1,600,000,
    // so the height is filled and the width is 2667.
    if (printable_width * window_height <= printable_height * window_width) {
        view.page_width_px = printable_width;
        view.page_height_px = static_cast<std::int32_t>(base::round_half_even(
            static_cast<double>(printable_width) * static_cast<double>(window_height) /
            static_cast<double>(window_width)));
    } else {
        view.page_height_px = printable_height;
        view.page_width_px = static_cast<std::int32_t>(base::round_half_even(
            static_cast<double>(printable_height) * static_cast<double>(window_width) /
            static_cast<double>(window_height)));
    }
}

void Print_Chart_Page(platform::Canvas& page, const ChartView& view, std::int32_t printable_width,
                      std::int32_t printable_height, int dots_per_inch,
                      const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, settings::ChartStyle style,
                      const geo::MagVarGrid& grid) {
    PageLines lines(page, dots_per_inch);
    lines.set_line_colour(text_black);
    lines.set_line_width(1);
    lines.draw_rectangle(0, 0, printable_width, printable_height);
    // Set after the border, which would otherwise be cut to the chart's part of the page. It holds
    // for both styles, as the wrapper hands it to the page itself.
    lines.set_clip(platform::PixelBox{0, 0, view.page_width_px - 1, view.page_height_px - 1});
    // The Clear chart's widths come from the ground in page pixels already.
    platform::Canvas& chart = style == settings::ChartStyle::Classic ? lines : page;
    Draw_Styled_Chart(chart, style, ChartSheet::Page, view, airport, options, grid);
    // Lifted before the text, whose lines may run past the chart's part of the page.
    lines.set_clip(std::nullopt);
    draw_lines(lines, with_frequencies({"Velquist v3.0", airport_title(airport)}, airport));
}

void Draw_Chart_Image(platform::Canvas& image, const ChartView& view,
                      const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, settings::ChartStyle style,
                      const geo::MagVarGrid& grid) {
    image.clear();
    Draw_Styled_Chart(image, style, ChartSheet::Screen, view, airport, options, grid);
    draw_lines(image, with_frequencies({"Velquist v3.0 - " + airport_title(airport)}, airport));
    // The text left the colour black; this puts back the chart's green for whatever is drawn next.
    image.set_line_colour(runway_green);
}

} // namespace velquist::chart
