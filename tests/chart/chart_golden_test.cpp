// SPDX-License-Identifier: GPL-3.0-or-later
// Whole frames of the demo airports and the hub, in both styles, compared pixel for pixel with
// frames made earlier by this same code. Each reference is the frame's size and a SHA-256 of its
// pixels rather than an image, so that a hundred frames of up to 1920 x 1080 cost a few kilobytes
// in the tree.
//
// VELQUIST_WRITE_GOLDEN_FRAMES=1 rewrites the reference file from the frames drawn now;
// VELQUIST_GOLDEN_FRAMES_PNG=DIR also saves every frame there, to look at or to compare.
#include "chart/chart_renderer.h"
#include "chart/clear_renderer.h"
#include "demo_airports.h"
#include "hub_airport.h"
#include "platform/qpainter_canvas.h"
#include "settings/preferences.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace velquist::chart {
namespace {

// Builds a list of frame recipes, draws each into an image, reduces the pixels to a hash and
// compares size and hash with a text file. frames_of() lists the Classic frames and has the Clear
// ones appended; draw() picks the renderer from the style and the size from the view or the page.
// Frame names tie everything together, being the key in the file, in the map of drawn frames and
// in the saved pictures. The font is checked before any drawing, because hashes made with another
// font cannot match. In rewrite mode the drawn results replace the file and nothing is compared.
constexpr settings::ChartStyle classic = settings::ChartStyle::Classic;

// A recipe for one picture, with nothing drawn yet. Its name must be unique and free of blanks,
// because the reference file separates its fields by blanks.
struct Frame {
    std::string name;
    // Borrowed, not owned: it points into the demo airports or at the hub, which must both outlive
    // the frame.
    const airportdb::AirportRecord* airport = nullptr;
    ChartView view;
    settings::DisplayOptions options;
    bool page = false; // drawn through To_Page_Point onto the page size
    settings::ChartStyle style = classic;
    std::optional<AircraftState> aircraft; // drawn with the chart, Clear frames only
};

struct Reference {
    int width = 0;
    int height = 0;
    std::string sha256;
};

// Steps in or out until the rate is reached or the zoom refuses to go further. At most one
// direction is needed, and none if the rate already fits. The view is a copy, so one window can
// serve as the start for many steps.
ChartView zoomed_to(ChartView view, std::int16_t step) {
    while (view.zoom_rate < step && Zoom_In(view)) {
    }
    while (view.zoom_rate > step && Zoom_Out(view)) {
    }
    return view;
}

ChartView centred_on(ChartView view, double lat, double lon) {
    // center_box() takes the longitude first, the reverse of this function's own order. Swapping
    // them would compile without complaint and centre the chart elsewhere.
    center_box(view, lon, lat);
    return view;
}

// The Clear style: every demo airport at the steps a pilot uses most, its opening frame at
// 1920 x 1080, the saved picture and the printed page, with the aircraft over the airport's
// reference point; and the hub with the aircraft.
void add_clear_frames(std::vector<Frame>& frames, const testing::DemoAirports& demo,
                      const airportdb::AirportRecord& hub) {
    const settings::DisplayOptions every = testing::every_layer();
    const auto clear = settings::ChartStyle::Clear;
    for (const airportdb::AirportRecord& a : demo.airports) {
        // The prefix keeps these names apart from the Classic frames of the same airport. An
        // airport without a code becomes clear-noident, since an empty part would leave a name
        // that says nothing.
        const std::string id = "clear-" + (a.icao.empty() ? "noident" : a.icao);
        const ChartView window = testing::opening_view(a.latitude, a.longitude, 1000, 750);
        // Stores the address of the list's own element, which is why the loop variable has to be a
        // reference and not a copy.
        frames.push_back({id + "-open-1920x1080", &a,
                          testing::opening_view(a.latitude, a.longitude, 1920, 1080), every, false,
                          clear, std::nullopt});
        for (const std::int16_t step : {35, 37, 40, 44}) {
            frames.push_back({id + "-step" + std::to_string(step), &a, zoomed_to(window, step),
                              every, false, clear, std::nullopt});
        }
        frames.push_back({id + "-aircraft-step40", &a, zoomed_to(window, 40), every, false, clear,
                          testing::aircraft_at(a.latitude, a.longitude, 135)});
        frames.push_back({id + "-export-800x600", &a,
                          testing::opening_view(a.latitude, a.longitude, 800, 600), every, false,
                          clear, std::nullopt});
        ChartView page = zoomed_to(window, 38);
        // The page is upright while the window is wide, 1650 x 2200 against 1000 x 750, so a
        // renderer that used the window's size for a page would give a visibly different frame.
        page.page_width_px = 1650;
        page.page_height_px = 2200;
        frames.push_back({id + "-page-step38", &a, page, every, true, clear, std::nullopt});
    }
    // Each airport adds 1 opening, 4 steps, 1 aircraft, 1 export and 1 page, which is 8. Ten
    // airports and this hub frame make 81.
    frames.push_back({"clear-hub-aircraft-1920x1080", &hub, testing::hub_opening_view(), every,
                      false, clear,
                      testing::aircraft_at(testing::hub_latitude, testing::hub_longitude, -60)});
}

// The opening frame of every demo airport in two window sizes, a walk through the zoom steps, the
// first runways' ends at a close step (segments and labels cut by the edges), the image export's
// 800 x 600, a printed page, and the hub the benchmark draws.
std::vector<Frame> frames_of(const testing::DemoAirports& demo,
                             const airportdb::AirportRecord& hub) {
    const settings::DisplayOptions every = testing::every_layer();
    std::vector<Frame> frames;
    for (const airportdb::AirportRecord& a : demo.airports) {
        const std::string id = a.icao.empty() ? "noident" : a.icao;
        const ChartView window = testing::opening_view(a.latitude, a.longitude, 1000, 750);
        frames.push_back({id + "-open-1920x1080", &a,
                          testing::opening_view(a.latitude, a.longitude, 1920, 1080), every, false,
                          classic, std::nullopt});
        for (const std::int16_t step : {35, 36, 37, 40, 44, 48, 52}) {
            frames.push_back({id + "-step" + std::to_string(step), &a, zoomed_to(window, step),
                              every, false, classic, std::nullopt});
        }
        // A negative count becomes 0 before the cast; as an unsigned number it would turn into a
        // huge one and win no limit below.
        const std::size_t counted =
            a.runway_count > 0 ? static_cast<std::size_t>(a.runway_count) : 0;
        // Takes the smallest of three limits, so the loop stays within the stored entries. A count
        // of 5 with 2 entries gives 2, and a count of 1 with 4 entries gives 1.
        const std::size_t runways = std::min({std::size_t{3}, counted, a.runways.elements.size()});
        for (std::size_t i = 0; i < runways; ++i) {
            const airportdb::RunwayEntry& r = a.runways.elements[i];
            frames.push_back({id + "-runway" + std::to_string(i) + "-end1-step46", &a,
                              centred_on(zoomed_to(window, 46), r.end1_lat, r.end1_lon), every,
                              false, classic, std::nullopt});
        }
        ChartView exported = testing::opening_view(a.latitude, a.longitude, 800, 600);
        frames.push_back(
            {id + "-export-800x600", &a, exported, every, false, classic, std::nullopt});
        ChartView page = zoomed_to(window, 38);
        page.page_width_px = 1650;
        page.page_height_px = 2200;
        frames.push_back({id + "-page-step38", &a, page, every, true, classic, std::nullopt});
        // Starts from all layers and switches three off, so runway headings are drawn without the
        // identifiers and frequencies that otherwise stand near them.
        settings::DisplayOptions headings_only = every;
        headings_only.show_runway_ids = headings_only.show_ils_freq = 0;
        headings_only.show_taxiway_ids = 0;
        frames.push_back({id + "-headings-only-step40", &a, zoomed_to(window, 40), headings_only,
                          false, classic, std::nullopt});
    }
    frames.push_back({"hub-open-1920x1080", &hub, testing::hub_opening_view(), every, false,
                      classic, std::nullopt});
    // The order of the list does not reach the reference file, because results are collected in a
    // map sorted by name.
    add_clear_frames(frames, demo, hub);
    return frames;
}

// Draws one recipe into a fresh image. The frame's page flag decides both the size and, in the
// Classic style, the function that turns positions into pixels.
QImage draw(const Frame& frame, const geo::MagVarGrid& grid) {
    const int width = frame.page ? frame.view.page_width_px : frame.view.view_width_px;
    const int height = frame.page ? frame.view.page_height_px : frame.view.view_height_px;
    QImage image(width, height, QImage::Format_RGB32);
    platform::QPainterCanvas canvas(image, QApplication::font());
    // A new QImage holds uninitialised pixels. Without clearing, any spot the chart leaves
    // untouched could change the hash from run to run.
    canvas.clear();
    if (frame.style == settings::ChartStyle::Clear) {
        // This renderer receives the width and height directly instead of a projection function. A
        // null pointer stands for no aircraft.
        Draw_Clear_Chart(canvas, frame.view, width, height, *frame.airport, frame.options, grid,
                         frame.aircraft ? &*frame.aircraft : nullptr);
        return image;
    }
    // The projection must match the image's size: page points on a screen-sized image would land
    // in the wrong place.
    const ChartSurface surface{canvas, frame.page ? To_Page_Point : To_Screen_Point, width};
    Draw_Chart(surface, frame.view, *frame.airport, frame.options, grid);
    return image;
}

std::string pixels_sha256(const QImage& image) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Counts the pixels' own bytes, 4 for each, and not the length of a stored line, so possible
    // padding stays out of the hash. A width of 1000 gives 4000 bytes.
    const auto row_bytes = static_cast<qsizetype>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        hash.addData(QByteArrayView(image.constScanLine(y), row_bytes));
    }
    return hash.result().toHex().toStdString();
}

// Text is part of every frame, so the references hold only for the font they were drawn with.
std::string font_key() {
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontInfo info(font);
    const QFontMetrics metrics(font);
    std::ostringstream key;
    key << info.family().toStdString() << '/' << info.pixelSize() << '/' << metrics.ascent() << '/'
        << metrics.height();
    return key.str();
}

struct ReferenceFile {
    std::string font;
    std::map<std::string, Reference> frames;
};

// A file that cannot be opened gives an empty font and no frames. That font never equals
// font_key(), so the comparison is skipped unless references are being rewritten.
ReferenceFile read_references(const std::string& path) {
    ReferenceFile file;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("font ", 0) == 0) {
            // Takes the rest of the line and not just one word, because family names can contain
            // blanks.
            file.font = line.substr(5);
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        Reference r;
        // A line that ends early leaves the remaining fields at zero or empty, so its frame fails
        // the comparison instead of passing.
        fields >> name >> r.width >> r.height >> r.sha256;
        file.frames[name] = r;
    }
    return file;
}

// Writes the layout that read_references() takes apart, with the names in sorted order, so that a
// rewrite changes just the lines of frames that differ.
void write_references(const std::string& path, const std::map<std::string, Reference>& frames) {
    std::ofstream out(path);
    out << "# Chart frames: name, width, height, SHA-256 of the 32-bit pixels row by row.\n";
    out << "font " << font_key() << '\n';
    for (const auto& [name, r] : frames) {
        out << name << ' ' << r.width << ' ' << r.height << ' ' << r.sha256 << '\n';
    }
}

TEST(ChartGoldenFrames, EveryFrameKeepsEveryPixel) {
    const std::optional<testing::DemoAirports> demo =
        testing::scan_demo_airports(VELQUIST_DEMO_SIM);
    // Fatal, because the following lines dereference the optional.
    ASSERT_TRUE(demo.has_value()) << "the demo folder did not scan";
    ASSERT_EQ(demo->airports.size(), 10u);
    const airportdb::AirportRecord hub = testing::hub_airport();

    const bool rewrite = qEnvironmentVariableIntValue("VELQUIST_WRITE_GOLDEN_FRAMES") == 1;
    const QString png_folder = qEnvironmentVariable("VELQUIST_GOLDEN_FRAMES_PNG");
    const ReferenceFile references = read_references(VELQUIST_GOLDEN_FRAMES);
    // Rewriting is exempt from the font check, as it replaces the font line together with the
    // hashes.
    if (!rewrite && references.font != font_key()) {
        GTEST_SKIP() << "the reference frames were drawn with the font " << references.font
                     << ", this system draws with " << font_key();
    }
    const QString failed_folder = QString::fromStdString(::testing::TempDir()) + "chart-frames";

    std::map<std::string, Reference> drawn;
    // The frames point into demo and hub, so both are kept as locals for the length of this loop.
    for (const Frame& frame : frames_of(*demo, hub)) {
        SCOPED_TRACE(frame.name);
        const QImage image = draw(frame, demo->grid);
        const Reference r{image.width(), image.height(), pixels_sha256(image)};
        // emplace() keeps the first entry when a name repeats. Without this check a second frame
        // of that name would be lost from the file unnoticed.
        ASSERT_TRUE(drawn.emplace(frame.name, r).second) << "two frames share a name";
        const QString file = QString::fromStdString(frame.name) + ".png";
        // Comes before the comparison and the rewrite branch, so the picture is saved in both
        // modes and for matching frames too.
        if (!png_folder.isEmpty()) {
            QDir().mkpath(png_folder);
            image.save(png_folder + "/" + file);
        }
        if (rewrite) {
            continue;
        }
        const auto expected = references.frames.find(frame.name);
        // A missing reference ends the test at once, while the differences below are recorded and
        // the loop goes on to the remaining frames.
        ASSERT_NE(expected, references.frames.end()) << "no reference for this frame";
        EXPECT_EQ(r.width, expected->second.width);
        EXPECT_EQ(r.height, expected->second.height);
        if (r.sha256 != expected->second.sha256) {
            // Keeps the differing frame as a picture, since a hash can tell that pixels changed
            // but not which ones.
            QDir().mkpath(failed_folder);
            image.save(failed_folder + "/" + file);
            ADD_FAILURE() << "pixels differ; the frame drawn now is in "
                          << (failed_folder + "/" + file).toStdString();
        }
    }
    if (rewrite) {
        write_references(VELQUIST_GOLDEN_FRAMES, drawn);
        // Reported as skipped, so a run that compared nothing does not count as a pass.
        GTEST_SKIP() << "references rewritten: " << VELQUIST_GOLDEN_FRAMES;
    }
    // The loop has found a reference for each drawn frame, so a difference here means that the
    // file holds names no longer drawn.
    EXPECT_EQ(drawn.size(), references.frames.size()) << "a reference has no frame";
}

} // namespace
} // namespace velquist::chart
