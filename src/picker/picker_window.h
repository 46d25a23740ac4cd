// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_database.h"
#include "airportdb/airport_record.h"
#include "picker/airport_list_model.h"
#include "session/app_state.h"
#include "session/scan_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

namespace velquist::picker {

// Receives the two records "GET AIRPORT" loaded; opens the chart window on them.
using OpenChart =
    std::function<void(airportdb::AirportRecord departure, airportdb::AirportRecord destination)>;

// The drop-down's prompt, shown while nothing is typed.
inline constexpr std::string_view initial_list_text =
    "[Type and select an airport's ICAO_ID from the list]";

// What the user is told when typed text stands for no airport of the list.
std::string unknown_airport_message(std::string_view typed);
// What "GET AIRPORT" says while a box is still empty, naming the airports missing.
std::string missing_airport_message(bool departure_missing, bool destination_missing);

// "Choosing airports": lists the database, or on a first run hosts the scan that builds it, and
// lets the user choose the departure and destination airports. Its timers pace the scan driver:
// Read_Sceneries_Paths prepares once, Scan_Bgls handles files for a few milliseconds per tick.
class PickerWindow : public QWidget, private session::ScanView {
    Q_OBJECT
public:
    PickerWindow(session::AppState& state, OpenChart open_chart, std::function<void()> end_program);

    QTimer& read_sceneries_paths() { return m_read_sceneries_paths; }
    QTimer& scan_bgls() { return m_scan_bgls; }
    const AirportListModel& airports() const { return m_airports; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_status(std::string_view status) override;
    void show_progress(const session::ScanProgress& progress) override;

    void prepare_tick();
    void scan_tick();
    void list_database();
    void set_inputs_enabled(bool enabled);
    void set_status(const QString& status);
    void choose_line(QLineEdit* box, std::string& chosen);
    void get_airport();
    void close_program();

    session::AppState& m_state;
    OpenChart m_open_chart;
    std::function<void()> m_end_program;
    session::ScanDriver m_driver;
    AirportListModel m_airports;
    AirportCompletionModel m_completions;
    // The listed heads, row for row, for matching typed text.
    std::vector<airportdb::AirportHead> m_heads;
    QTimer m_read_sceneries_paths;
    QTimer m_scan_bgls;
    bool m_handed_over = false;
    // The list is ready for use ("Done").
    bool m_listed = false;
    // What the progress bar was last painted with.
    struct PaintedProgress {
        int filled_width = -1;
        float minimum = 0;
        float maximum = 0;
        bool all_counted = false;
        bool operator==(const PaintedProgress&) const = default;
    };
    PaintedProgress m_painted_progress;

    QComboBox* m_airport_list = nullptr;
    QPushButton* m_set_departure = nullptr;
    QPushButton* m_set_destination = nullptr;
    QLineEdit* m_departure_box = nullptr;
    QLineEdit* m_destination_box = nullptr;
    QLineEdit* m_status_box = nullptr;
    QProgressBar* m_progress_bar = nullptr;
    QPushButton* m_get_airport = nullptr;
    QPushButton* m_close_program = nullptr;
};

} // namespace velquist::picker
