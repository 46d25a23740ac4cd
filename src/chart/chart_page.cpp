// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_page.h"

#include "chart/chart_renderer.h"
#include "chart/chart_text.h"
#include "chart/styled_chart.h"

#include <string>
#include <vector>

namespace velquist::chart {

namespace {

constexpr platform::Rgb text_black{0, 0, 0};

void draw_lines(platform::Canvas& canvas, const std::vector<std::string>& lines) {
    canvas.set_line_colour(text_black);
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

void Print_Chart_Page(platform::Canvas& page, const ChartView& view, std::int32_t printable_width,
                      std::int32_t printable_height, const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, settings::ChartStyle style,
                      const geo::MagVarGrid& grid) {
    page.set_line_colour(text_black);
    page.set_line_width(1);
    page.draw_rectangle(0, 0, printable_width, printable_height);
    Draw_Styled_Chart(page, style, ChartSheet::Page, view, airport, options, grid);
    draw_lines(page, with_frequencies({"Velquist v3.0", airport_title(airport)}, airport));
}

void Draw_Chart_Image(platform::Canvas& image, const ChartView& view,
                      const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, settings::ChartStyle style,
                      const geo::MagVarGrid& grid) {
    image.clear();
    Draw_Styled_Chart(image, style, ChartSheet::Screen, view, airport, options, grid);
    draw_lines(image, with_frequencies({"Velquist v3.0 - " + airport_title(airport)}, airport));
    image.set_line_colour(runway_green);
}

} // namespace velquist::chart
