// SPDX-License-Identifier: GPL-3.0-or-later
#include "fsuipc-sim/stand_in_options.h"

namespace velquist::fsuipc_sim {

// Binds the command-line switches to the fields of StandInOptions, which CLI11 fills while it
// parses, so `options` must outlive the parse. Most switches write their field directly; --hold
// and --wind go through callbacks because one text sets several values. The held values need
// --hold, and --hold rules out the switches that steer the flight. Defaults shown in the help are
// captured here, so `options` must already hold them.
void add_stand_in_options(CLI::App& app, StandInOptions& options) {
    app.add_option("--class", options.window_class, "Window class to register under")
        ->check(CLI::IsMember({"FS98MAIN", "UIPCMAIN"}))
        ->capture_default_str();
    // Stopping short of the poles keeps the cosine that flight_state_at divides by away from zero.
    app.add_option("--latitude", options.latitude, "Airport latitude, degrees north")
        ->check(CLI::Range(-89.0, 89.0))
        ->capture_default_str();
    app.add_option("--longitude", options.longitude, "Airport longitude, degrees east")
        ->check(CLI::Range(-180.0, 180.0))
        ->capture_default_str();
    app.add_option("--start-at", options.start_at, "Seconds into the flight at start")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--time-scale", options.time_scale, "Flight seconds per real second")
        ->check(CLI::PositiveNumber);
    // Registered after the four switches it excludes, since CLI11 looks them up by name at once
    // and throws when one is missing. The pointer is kept for --qnh and --wind.
    CLI::Option* hold =
        app.add_option_function<std::string>(
               "--hold",
               [&options](const std::string& text) {
                   if (!parse_held_position(text, options.held)) {
                       throw CLI::ValidationError("--hold", "expects LAT,LON,HEADING in degrees");
                   }
                   // Set only after the text has parsed, as this flag switches the service from
                   // the flight to the held state.
                   options.holding = true;
               },
               "Serve an aircraft held at LAT,LON (degrees) heading HEADING (degrees true) on "
               "every exchange, instead of the flight")
            ->type_name("LAT,LON,HEADING")
            ->excludes("--latitude")
            ->excludes("--longitude")
            ->excludes("--start-at")
            ->excludes("--time-scale");
    // The upper limit is the largest value that fits its 16-bit offset, which counts sixteenths of
    // a millibar: 4095.9375 * 16 = 65535.
    app.add_option("--qnh", options.held.qnh_mb, "Held altimeter setting, millibars")
        ->check(CLI::Range(0.0, 65535.0 / 16))
        ->capture_default_str()
        ->needs(hold);
    app.add_option_function<std::string>(
           "--wind",
           [&options](const std::string& text) {
               if (!parse_held_wind(text, options.held)) {
                   throw CLI::ValidationError("--wind", "expects DIR/SPEED");
               }
           },
           "Held wind: from DIR (degrees magnetic) at SPEED (knots); default 0/0")
        ->type_name("DIR/SPEED")
        ->needs(hold);
    // The help text spells out the default in hexadecimal, so it has to be changed together with
    // the initialiser in StandInOptions.
    app.add_option("--fsuipc-version", options.fsuipc_version,
                   "Value served at 0x3304 (default 0x19980005, the oldest accepted)");
    app.add_option("--signature-tag", options.signature_tag,
                   "Upper half of 0x3308 (default 0xFADE)");
    app.add_option("--simulator-version", options.simulator_version,
                   "Lower half of 0x3308 (6 is FS2002)")
        ->capture_default_str();
    app.add_flag("--no-answer", options.no_answer, "Never answer, as a hung simulator");
    app.add_option("--answer", options.answer, "Answer to send instead of 1");
    app.add_option("--crash-after", options.crash_after,
                   "Die without clean-up after this many exchanges");
    app.add_flag("--print", options.print, "Print every exchange and the values served");
}

} // namespace velquist::fsuipc_sim
