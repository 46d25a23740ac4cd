// SPDX-License-Identifier: GPL-3.0-or-later
#include "velquist-chart/chart_command.h"

#include "airportdb/airport_database.h"
#include "chart/chart_image.h"
#include "chart/chart_text.h"
#include "chart/chart_view.h"
#include "cli_common/airport_key.h"
#include "cli_common/database_present.h"
#include "cli_common/exit_codes.h"
#include "platform/ansi_text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "scan/magdec_file.h"
#include "settings/settings_record.h"

#include <QFont>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

namespace velquist::tools {

namespace {

// Draws one airport's chart into a picture or PDF file from command-line options. The option
// declarations check and convert the texts into one options structure, and a callback runs the
// command once parsing is done. The run finds the airport by walking the database, loads its
// record, gathers layers and variation from the saved settings, builds the view, and renders in
// the format that the file name's extension asks for. Each failing step prints its reason and
// returns its own exit code, and nothing is written before the whole file is ready in memory.
struct Layer {
    const char* name;
    // A pointer to a member, so that one table entry can switch its field in whichever
    // DisplayOptions object it is applied to.
    std::int16_t settings::DisplayOptions::*flag;
};

// Both the lookup of single names and "all" go through this table, so an entry added here serves
// both. The array's size and the list of names in the --layers error text have to be changed along
// with it.
constexpr std::array<Layer, 8> layer_names = {{
    {"ils", &settings::DisplayOptions::show_ils},
    {"ils-freq", &settings::DisplayOptions::show_ils_freq},
    {"taxiways", &settings::DisplayOptions::show_taxiways},
    {"taxiway-ids", &settings::DisplayOptions::show_taxiway_ids},
    {"gates", &settings::DisplayOptions::show_gates},
    {"airport-name", &settings::DisplayOptions::show_airport_name},
    {"runway-ids", &settings::DisplayOptions::show_runway_ids},
    {"runway-headings", &settings::DisplayOptions::show_runway_headings},
}};

// The box the chart window shows at `zoom_rate` around the airport's reference point.
chart::ChartView view_of(const airportdb::AirportRecord& airport, const ChartCommandOptions& o) {
    chart::ChartView view;
    view.view_width_px = o.width_px;
    view.view_height_px = o.height_px;
    chart::whole_world_box(view, {airport.latitude, airport.longitude});
    // The first zoom rate is the starting box itself, so it takes no step; a rate two above it
    // calls Zoom_In twice.
    for (int step = chart::first_zoom_rate; step < o.zoom_rate; ++step) {
        chart::Zoom_In(view);
    }
    return view;
}

std::string extension_of(const std::string& path) {
    // The last dot counts: "a.b.JPEG" gives "jpg". Without a dot the result is empty, which the
    // command refuses as an unknown format.
    const std::size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : extension) {
        // Only A to Z are changed, so the result does not depend on the locale.
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return extension == "jpeg" ? "jpg" : extension;
}

} // namespace

std::optional<settings::DisplayOptions> parse_layers(const std::string& text) {
    // Names only ever switch layers on, so "none" and the unnamed layers rely on a default-made
    // object having them off.
    settings::DisplayOptions layers;
    if (text == "none") {
        return layers;
    }
    if (text == "all") {
        for (const Layer& layer : layer_names) {
            layers.*layer.flag = settings::vb_true;
        }
        return layers;
    }
    std::istringstream names(text);
    // Names are compared as they stand, without trimming: "ils, gates" fails on " gates", and
    // "ils,,gates" on the empty name. A comma at the very end is accepted, and a repeated name
    // changes nothing. "all" and "none" work only as the whole text, so "ils,all" is refused.
    for (std::string name; std::getline(names, name, ',');) {
        const auto layer = std::ranges::find_if(
            layer_names, [&name](const Layer& known) { return name == known.name; });
        if (layer == layer_names.end()) {
            return std::nullopt;
        }
        layers.*layer->flag = settings::vb_true;
    }
    return layers;
}

int run_chart_command(const ChartCommandOptions& options, std::FILE* out, std::FILE* err) {
    DatabaseFolder given = database_folder(options.program_folder, "velquist-chart", err);
    if (!given.folder) {
        return given.exit_code;
    }
    // A copy, because the options are const and the folder is replaced by the one database_folder
    // returned.
    ChartCommandOptions o = options;
    o.program_folder = std::move(*given.folder);
    AirportKey match(o.key);
    const airportdb::AirportWalkEnd end = airportdb::walk_airports(
        o.program_folder, [&match](const airportdb::AirportHead& head) { match.offer(head); });
    if (!match.position()) {
        std::fprintf(err, "velquist-chart: no airport matches \"%s\".\n", o.key.c_str());
        // After a walk cut short, the airport may lie in the part that was not reached, so the
        // result is reported as damage and not as a missing airport. A match found before the
        // damage is still drawn.
        return end.damaged || end.unreadable ? exit_damaged_database : exit_no_match;
    }
    const auto airport = airportdb::load_airport(o.program_folder, *match.position());
    if (!airport) {
        std::fprintf(err, "velquist-chart: the record of %s cannot be read.\n", o.key.c_str());
        return exit_damaged_database;
    }
    // The settings give the layers and the simulator whose variation grid turns the runways'
    // feathers; without them, the first run's layers and no variation.
    const auto saved = settings::load_settings(
        platform::join_path(o.program_folder, settings::settings_file_name));
    geo::MagVarGrid grid;
    if (saved) {
        // The result is dropped on purpose: a grid that cannot be loaded does not stop the chart.
        static_cast<void>(scan::load_magvar_grid(
            grid, platform::join_path(saved->fs_path, "scenery\\magdec.bgl")));
    }
    // The --layers option wins over the saved settings, and those win over the defaults.
    const settings::DisplayOptions layers = o.layers.value_or(
        saved ? saved->display
              : settings::default_settings("", settings::SimulatorVersion::Fs2002).display);
    const chart::ChartView view = view_of(*airport, o);
    // Paths are held in code page 1252 from here on, which is why the messages below convert them
    // back to UTF-8.
    const std::string path =
        o.out.empty() ? chart::chart_image_file_name(*airport) : platform::utf8_to_cp1252(o.out);
    const std::string format = extension_of(path);

    std::optional<std::vector<std::uint8_t>> bytes;
    if (format == "pdf") {
        bytes = chart::render_chart_pdf(view, *airport, layers, o.style, grid);
    } else if (format == "png" || format == "jpg") {
        // The application's font is read here, so a QGuiApplication must exist before the command
        // runs.
        bytes = chart::encode_image(chart::render_chart_image(view, *airport, layers, o.style, grid,
                                                              QGuiApplication::font()),
                                    format);
    } else {
        std::fprintf(err, "velquist-chart: %s is not a .png, .jpg or .pdf file.\n",
                     platform::cp1252_to_utf8(path).c_str());
        return exit_usage;
    }
    // A renderer that gave no bytes and a failed write end the same way.
    if (!bytes || !platform::write_whole_file(path, *bytes)) {
        std::fprintf(err, "velquist-chart: %s could not be written.\n",
                     platform::cp1252_to_utf8(path).c_str());
        return exit_cannot_write;
    }
    std::fprintf(out, "%s\n", platform::cp1252_to_utf8(path).c_str());
    return exit_ok;
}

// The options and the exit code are bound by reference, so both must outlive the parsing of the
// app.
void add_chart_options(CLI::App& app, ChartCommandOptions& o, int& exit_code) {
    app.add_option("airport", o.key, "ICAO identifier, or the list's line (\"KSEA - ...\")")
        ->required();
    app.add_option("--program-folder", o.program_folder,
                   "Folder holding world_airports.dat and vlq_config.cfg")
        ->capture_default_str();
    app.add_option("--zoom", o.zoom_rate, "Zoom step")
        ->check(CLI::Range(chart::first_zoom_rate, chart::last_zoom_rate))
        ->capture_default_str();
    app.add_option_function<std::string>(
        "--size",
        [&o](const std::string& text) {
            int width = 0;
            int height = 0;
            char by = 0;
            std::istringstream in(text);
            // "800x600" reads as 800, 'x', 600 and ends the text. The end test refuses leftovers
            // such as "800x600px". Nothing is stored until every test has passed, so a refused
            // size leaves the defaults in place.
            if (!(in >> width >> by >> height) || by != 'x' || !in.eof() || width < 1 ||
                height < 1 || width > 16384 || height > 16384) {
                throw CLI::ValidationError("--size", "expected WxH, each 1 to 16384");
            }
            o.width_px = width;
            o.height_px = height;
        },
        "Picture size in pixels, WxH (default 800x600)");
    app.add_option_function<std::string>(
        "--layers",
        [&o](const std::string& text) {
            o.layers = parse_layers(text);
            if (!o.layers) {
                throw CLI::ValidationError(
                    "--layers", "expected all, none, or a list of ils, ils-freq, taxiways, "
                                "taxiway-ids, gates, airport-name, runway-ids, "
                                "runway-headings");
            }
        },
        "Layers to draw, comma-separated (default: the settings file's)");
    app.add_option_function<std::string>(
        "--style",
        [&o](const std::string& text) {
            if (!settings::chart_style_from_name(text, o.style)) {
                throw CLI::ValidationError("--style", "expected clear or classic");
            }
        },
        "Chart style, clear or classic (default clear)");
    app.add_option("--out", o.out,
                   "File to write, .png, .jpg or .pdf (default: \"NAME  (ICAO).jpg\" here)");
    // Runs after the options have been processed, so their order on the command line does not
    // matter.
    app.callback([&o, &exit_code] { exit_code = run_chart_command(o, stdout, stderr); });
}

} // namespace velquist::tools
