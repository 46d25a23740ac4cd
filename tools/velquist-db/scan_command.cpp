// SPDX-License-Identifier: GPL-3.0-or-later
#include "velquist-db/scan_command.h"

#include "cli_common/exit_codes.h"
#include "cli_common/folder_argument.h"
#include "platform/ansi_text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "session/app_state.h"
#include "session/scan_driver.h"
#include "settings/settings_record.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velquist::tools {

namespace {

// Runs the scan command, from its options to its exit status. add_scan_command registers the
// options, and its callback passes them to run_scan_command, which checks the folders and
// settings, then drives a session::ScanDriver one step at a time until it finishes or SIGINT
// arrives. The driver reports to a PrintedScanView, which prints for a terminal or for a log. The
// signal handler shares only this flag with the rest: the preparation's stop condition and the
// step loop both read it.
volatile std::sig_atomic_t g_interrupted = 0;

// A signal handler may do very little, so it only sets the flag. The scan stops where the flag is
// next read, which means a step already under way runs to its end.
extern "C" void note_interrupt(int) {
    g_interrupted = 1;
}

// False for a stream redirected to a file or pipe, which selects the plain lines instead of the
// bar.
bool is_terminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// A bar redrawn in place on a terminal; elsewhere one line per status, so a log stays short.
class PrintedScanView : public session::ScanView {
public:
    PrintedScanView(std::FILE* out, bool terminal)
        : m_out(out)
        , m_terminal(terminal) {}

    void show_status(std::string_view status) override {
        // The comparison uses the converted text because m_status holds UTF-8. Without it a status
        // reported twice would add a second line to a log.
        if (platform::cp1252_to_utf8(status) == m_status) {
            return;
        }
        m_status = platform::cp1252_to_utf8(status);
        if (m_terminal) {
            redraw();
        } else {
            std::fprintf(m_out, "%s\n", m_status.c_str());
        }
    }

    // Away from a terminal the progress is stored but prints nothing.
    void show_progress(const session::ScanProgress& progress) override {
        m_progress = progress;
        if (m_terminal) {
            redraw();
        }
    }

    // The bar is drawn without a newline, so this has to come before the summary or an error
    // message, which would otherwise continue on the bar's line.
    void end_line() {
        if (m_terminal) {
            std::fputc('\n', m_out);
        }
        std::fflush(m_out);
    }

private:
    // The bar's scale keeps one step spare for the last, empty tick; the files are what it counts.
    void redraw() {
        constexpr int width = 30;
        // With a maximum of 101 and a value of 50, files is 100, share 0.5 and filled 15, so half
        // of the 30 places are '#'. A value of 101 is held to a full bar and 100/100. A maximum of
        // 0 or 1 gives files 1, which avoids a division by zero.
        const double files = std::max(1.0, static_cast<double>(m_progress.maximum) - 1);
        const double share = std::min(1.0, static_cast<double>(m_progress.value) / files);
        const int filled = static_cast<int>(share * width);
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(width, '.');
        // The carriage return goes back to the start of the same line. The status is padded to 40
        // so that a short one covers the rest of a longer one before it, and cut at 40 to limit
        // the line's length.
        std::fprintf(m_out, "\r[%s] %.0f/%.0f %-40.40s", bar.c_str(),
                     std::min(static_cast<double>(m_progress.value), files), files,
                     m_status.c_str());
        std::fflush(m_out);
    }

    std::FILE* m_out;
    bool m_terminal;
    std::string m_status;
    session::ScanProgress m_progress;
};

} // namespace

int run_scan_command(const ScanCommandOptions& options, std::FILE* out, std::FILE* err,
                     bool terminal) {
    const auto program_folder = folder_argument(options.program_folder, "velquist-db scan", err);
    const auto simulator_folder =
        folder_argument(options.simulator_folder, "velquist-db scan", err);
    // Both arguments have been resolved by now, so a bad program folder does not keep the
    // simulator folder from being looked at in the same run.
    if (!program_folder || !simulator_folder) {
        return exit_scan_failed;
    }
    session::AppState state;
    state.program_folder = *program_folder;
    if (!platform::directory_exists(state.program_folder)) {
        std::fprintf(err, "velquist-db scan: the program folder %s does not exist.\n",
                     printed_path(state.program_folder).c_str());
        return exit_scan_failed;
    }
    // The counts go into a settings file that is there; one that cannot be read is left alone
    // rather than overwritten by a record that would lose its contents.
    const std::string settings_path =
        platform::join_path(state.program_folder, settings::settings_file_name);
    if (platform::normal_file_exists(settings_path)) {
        auto record = settings::load_settings(settings_path);
        if (!record) {
            std::fprintf(err,
                         "velquist-db scan: the settings file %s cannot be read; repair or "
                         "remove it.\n",
                         printed_path(settings_path).c_str());
            return exit_scan_failed;
        }
        state.settings = std::move(*record);
    }
    state.first_run = true;

    // The scan writes beside world_airports.dat and replaces it only once it has finished, so an
    // earlier database stays whole until then, and after an interrupt.
    PrintedScanView view(out, terminal);
    session::ScanDriver driver(state, {*simulator_folder}, view,
                               airportdb::DatabaseAppender::unlimited, options.jobs);
    // Set before prepare() so that an interrupt can cut the preparation short too; the loop below
    // then runs no step and the scan counts as interrupted.
    driver.stop_preparation_when([] { return g_interrupted != 0; });
    const auto started = std::chrono::steady_clock::now();
    // Cleared before the handler is installed; the other way round, an interrupt arriving between
    // the two lines would be wiped out.
    g_interrupted = 0;
    const auto previous = std::signal(SIGINT, note_interrupt);
    driver.prepare();
    // An interrupt that comes with the last step finds the scan finished, and it stands.
    bool finished = false;
    while (!finished && g_interrupted == 0) {
        finished = driver.scan_step() == session::ScanTick::Finished;
    }
    // SIG_ERR means the earlier handler is unknown and is not itself a handler, so the default
    // action is set instead.
    std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
    view.end_line();
    if (!finished) {
        driver.discard_partial_database();
        std::fprintf(err, "velquist-db scan: interrupted; the partly written database was "
                          "deleted and world_airports.dat is as it was.\n");
        return exit_scan_interrupted;
    }

    // Reached only by a finished scan. It comes before the clock is read, so the printed time
    // covers the preparation, the steps and this call.
    const session::ScanMessage message = driver.finishing_message();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const session::ScanTally& tally = driver.tally();
    std::fprintf(out,
                 "Areas: %d\nAreas that repeat a scanned folder: %d\nFiles: %d\nAirports: "
                 "%d\nFiles that failed: %d\nTime: %.2f s\n",
                 tally.areas, tally.repeated_areas, tally.files,
                 static_cast<int>(driver.airport_count()), tally.failed_files, seconds);
    // The counts are already on `out` by now, so a scan that ends with a warning still prints its
    // summary but returns the failure status.
    if (message.warning) {
        std::fprintf(err, "Warning: %s\n", platform::cp1252_to_utf8(message.text).c_str());
        return exit_scan_failed;
    }
    return exit_ok;
}

// The callback runs during parsing, after this function has returned. It therefore holds its own
// share of the options, while exit_code is held by reference and must outlive the parse.
void add_scan_command(CLI::App& app, int& exit_code) {
    auto options = std::make_shared<ScanCommandOptions>();
    options->program_folder = ".";
    CLI::App* scan = app.add_subcommand(
        "scan", "Scan a simulator folder into the program folder's world_airports.dat, which is "
                "replaced; the counts go into its settings file when there is one");
    scan->add_option("SIMULATOR-FOLDER", options->simulator_folder,
                     "The simulator's main folder (it holds scenery.cfg)")
        ->required();
    // hardware_concurrency() may return 0 when the number is unknown; the default then becomes 1,
    // the lowest value that --jobs accepts.
    options->jobs = std::max(1u, std::thread::hardware_concurrency());
    scan->add_option("--jobs", options->jobs,
                     "Threads that read and decode the scenery files (default: the number of "
                     "cores); the database is the same with any number")
        ->check(CLI::Range(1u, 256u));
    scan->add_option("--program-folder", options->program_folder,
                     "Where world_airports.dat and vlq_config.cfg live (default: the current "
                     "directory)");
    scan->callback([options, &exit_code] {
        exit_code = run_scan_command(*options, stdout, stderr, is_terminal(stdout));
    });
}

} // namespace velquist::tools
