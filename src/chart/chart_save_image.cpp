// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_save_image.h"

#include "chart/chart_image.h"
#include "chart/chart_text.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace velquist::chart {

// Renders a copy of the view at a fixed size, encodes it and writes it to the folder, then returns
// a record of the folder, name and path whether or not that worked. The two message functions read
// the name and folder but not the written flag, so the caller must test it to choose between them.
SavedChartImage save_chart_image(const ChartView& view, const airportdb::AirportRecord& airport,
                                 const settings::DisplayOptions& options,
                                 settings::ChartStyle style, const geo::MagVarGrid& grid,
                                 const QFont& font, std::string_view folder) {
    SavedChartImage saved{std::string(folder), chart_image_file_name(airport), {}, false};
    saved.path = platform::join_path(saved.folder, saved.file_name);
    ChartView picture = view;
    picture.view_width_px = saved_image_width_px;
    picture.view_height_px = saved_image_height_px;
    const auto jpeg =
        encode_image(render_chart_image(picture, airport, options, style, grid, font), "jpg");
    // When encoding fails, the && stops before the write, so a picture already saved under this
    // name is left alone.
    saved.written = jpeg && platform::write_whole_file(saved.path, *jpeg);
    return saved;
}

std::string save_confirmation_message(const SavedChartImage& image) {
    return "The chart picture \"" + image.file_name + "\" was saved in the folder \"" +
           platform::shown_path(image.folder) + "\".";
}

std::string save_failure_message(const SavedChartImage& image) {
    return "The chart picture \"" + image.file_name + "\" could not be written in the folder \"" +
           platform::shown_path(image.folder) + "\".";
}

} // namespace velquist::chart
