// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/picker_window.h"

#include "airportdb/airport_database.h"
#include "airportdb/airport_lookup.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "session/scan_tick.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace velquist::picker {

namespace {

// Builds the airport-choosing window and drives it with two timers. A single first tick has the
// scan driver prepare; then the database is either listed at once, or a repeating timer steps the
// scan until it ends and the list is filled. After that, a line of the list goes into the
// departure or destination slot, and with both set the records are loaded and handed to the chart
// callback. The inputs are locked from the first tick until the list is ready, and again while
// records load. Closing ends the program unless the airports were handed over.
QLineEdit* grey_box(const char* object_name) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(object_name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
    return box;
}

QPushButton* button(const QString& caption, const char* object_name) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(object_name));
    return b;
}

// closeEvent compares the status box with this text, so both uses must share the one constant.
const QString done_status = QStringLiteral("Done");

void remember_line(std::string& line, const airportdb::AirportRecord& airport) {
    if (line.empty() && !airport.icao.empty()) {
        line = airportdb::line_text(airport);
    }
}

} // namespace

PickerWindow::PickerWindow(session::AppState& state, OpenChart open_chart,
                           std::function<void()> end_program)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_state(state)
    , m_open_chart(std::move(open_chart))
    , m_end_program(std::move(end_program))
    , m_driver(state, session::ScanSource::of(state.settings), *this) {
    setWindowTitle(QStringLiteral("Choosing airports"));
    setAttribute(Qt::WA_DeleteOnClose);
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    resize(platform::twips_to_pixels(5940, dpi), platform::twips_to_pixels(4995, dpi));

    // A list of tens of thousands of lines: one row height for all, so the popup never measures
    // every line.
    auto* list_view = new QListView;
    list_view->setUniformItemSizes(true);
    m_airport_list = new QComboBox;
    m_airport_list->setObjectName(QStringLiteral("airport_list"));
    m_airport_list->setEditable(true);
    m_airport_list->setInsertPolicy(QComboBox::NoInsert);
    m_airport_list->setView(list_view);
    m_airport_list->setModel(&m_airports);
    m_airport_list->setMaxVisibleItems(20);
    m_completions.setSourceModel(&m_airports);
    auto* completer = new QCompleter(&m_completions, m_airport_list);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_airport_list->setCompleter(completer);
    completer->popup()->installEventFilter(this);
    m_airport_list->setCurrentIndex(-1);
    m_airport_list->lineEdit()->setPlaceholderText(platform::to_qstring(initial_list_text));

    m_set_departure = button(QStringLiteral("Set as Departure Airport"), "set_departure");
    m_set_destination = button(QStringLiteral("Set as Destination Airport"), "set_destination");
    auto* world = new QGroupBox(QStringLiteral("FS2002 World Airports"));
    auto* world_layout = new QVBoxLayout(world);
    world_layout->addWidget(m_airport_list);
    auto* set_row = new QHBoxLayout;
    set_row->addWidget(m_set_departure);
    set_row->addWidget(m_set_destination);
    world_layout->addLayout(set_row);

    // A picker opened again from the chart keeps the airports chosen before, also those the
    // command line chose.
    remember_line(m_state.departure_line, m_state.departure_airport);
    remember_line(m_state.destination_line, m_state.destination_airport);
    m_departure_box = grey_box("departure_box");
    m_departure_box->setText(platform::to_qstring(m_state.departure_line));
    m_destination_box = grey_box("destination_box");
    m_destination_box->setText(platform::to_qstring(m_state.destination_line));
    auto* main_airports = new QGroupBox(QStringLiteral("Main Airports"));
    auto* main_layout = new QGridLayout(main_airports);
    main_layout->addWidget(new QLabel(QStringLiteral("Departure Airport:")), 0, 0);
    main_layout->addWidget(m_departure_box, 0, 1);
    main_layout->addWidget(new QLabel(QStringLiteral("Destination Airport:")), 1, 0);
    main_layout->addWidget(m_destination_box, 1, 1);

    m_status_box = grey_box("status_box");
    m_status_box->setAlignment(Qt::AlignCenter);
    m_status_box->setText(QStringLiteral("-None-"));
    auto* status_row = new QHBoxLayout;
    status_row->addWidget(new QLabel(QStringLiteral("Scanning:")));
    status_row->addWidget(m_status_box, 1);

    m_progress_bar = new QProgressBar;
    m_progress_bar->setObjectName(QStringLiteral("progress_bar"));
    m_progress_bar->setTextVisible(false);
    m_progress_bar->setRange(0, 1);
    m_progress_bar->setValue(0);

    m_get_airport = button(QStringLiteral("GET AIRPORT"), "get_airport");
    m_close_program = button(QStringLiteral("CLOSE_PROGRAM"), "close_program");
    auto* command_row = new QHBoxLayout;
    command_row->addWidget(m_get_airport);
    command_row->addWidget(m_close_program);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(world);
    layout->addWidget(main_airports);
    layout->addLayout(status_row);
    layout->addWidget(m_progress_bar);
    layout->addLayout(command_row);

    m_read_sceneries_paths.setObjectName(QStringLiteral("Read_Sceneries_Paths"));
    m_read_sceneries_paths.setInterval(1000);
    m_read_sceneries_paths.setSingleShot(true);
    m_scan_bgls.setObjectName(QStringLiteral("Scan_Bgls"));
    m_scan_bgls.setInterval(5);
    m_scan_bgls.setTimerType(Qt::PreciseTimer);

    connect(&m_read_sceneries_paths, &QTimer::timeout, this, &PickerWindow::prepare_tick);
    connect(&m_scan_bgls, &QTimer::timeout, this, &PickerWindow::scan_tick);
    connect(m_airport_list->lineEdit(), &QLineEdit::textEdited, &m_completions,
            &AirportCompletionModel::set_typed);
    // A completion stands for its line of the list, which becomes the selected one.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) {
                const int row = m_airports.find_line(platform::from_qstring(text));
                if (row >= 0) {
                    m_airport_list->setCurrentIndex(row);
                }
            });
    connect(m_set_departure, &QPushButton::clicked, this,
            [this] { choose_line(m_departure_box, m_state.departure_line); });
    connect(m_set_destination, &QPushButton::clicked, this,
            [this] { choose_line(m_destination_box, m_state.destination_line); });
    connect(m_get_airport, &QPushButton::clicked, this, &PickerWindow::get_airport);
    connect(m_close_program, &QPushButton::clicked, this, &PickerWindow::close_program);

    m_read_sceneries_paths.start();
}

void PickerWindow::set_status(const QString& status) {
    m_status_box->setText(status);
    // Paints at once instead of queueing an update. Callers go on to long work such as reading the
    // database, during which a queued paint would not be handled.
    m_status_box->repaint();
}

void PickerWindow::show_status(std::string_view status) {
    const QString text = platform::to_qstring(status);
    // Skips the immediate repaint when the same text is reported again.
    if (m_status_box->text() != text) {
        set_status(text);
    }
}

// Painting the bar costs more than handling a small file, so it is painted only when what it
// shows moves: its filled width, or its scale. The count in its text follows at those paints, and
// at the last counted file, so that the bar ends on the whole count.
void PickerWindow::show_progress(const session::ScanProgress& progress) {
    const PaintedProgress painted{session::filled_width(progress, m_progress_bar->width()),
                                  progress.minimum, progress.maximum,
                                  progress.value >= progress.maximum - 1};
    if (painted == m_painted_progress) {
        return;
    }
    m_painted_progress = painted;
    m_progress_bar->setFormat(platform::to_qstring(session::progress_text(progress)));
    m_progress_bar->setTextVisible(true);
    m_progress_bar->setRange(static_cast<int>(std::lround(progress.minimum)),
                             static_cast<int>(std::lround(progress.maximum)));
    m_progress_bar->setValue(static_cast<int>(std::lround(progress.value)));
    m_progress_bar->repaint();
}

// The drop-down and the four buttons are the inputs; they are enabled and disabled together.
void PickerWindow::set_inputs_enabled(bool enabled) {
    const std::initializer_list<QWidget*> inputs = {
        m_airport_list, m_set_departure, m_set_destination, m_get_airport, m_close_program};
    for (QWidget* input : inputs) {
        input->setEnabled(enabled);
    }
}

void PickerWindow::prepare_tick() {
    m_read_sceneries_paths.stop();
    // The inputs stay locked from here until list_database has filled the list, on either path
    // below.
    set_inputs_enabled(false);
    if (m_driver.prepare() == session::Preparation::ListDatabase) {
        list_database();
        return;
    }
    // No tick may run while the message waits, so the scan timer starts only after it.
    platform::show_message(session::first_run_message, platform::MessageIcon::Information);
    m_scan_bgls.start();
}

// Files are handled until the tick's budget has passed, not one per tick: the window still
// answers between ticks, and the scan takes about as long as without a window.
void PickerWindow::scan_tick() {
    if (session::run_scan_tick(m_driver, std::chrono::steady_clock::now) ==
        session::ScanTick::Scanning) {
        return;
    }
    m_scan_bgls.stop();
    const session::ScanMessage message = m_driver.finishing_message();
    platform::show_message(message.text, message.warning ? platform::MessageIcon::Warning
                                                         : platform::MessageIcon::Information);
    list_database();
}

void PickerWindow::list_database() {
    set_status(QStringLiteral("Reading Database Files..."));
    m_heads = airportdb::list_airports(m_state.program_folder);
    std::vector<std::string> lines;
    lines.reserve(m_heads.size());
    for (const airportdb::AirportHead& head : m_heads) {
        lines.push_back(airportdb::line_text(head.icao, head.name));
    }
    // Filling the list leaves the drop-down's text and its empty selection as they were.
    const QString text = m_airport_list->currentText();
    m_airports.set_lines(std::move(lines));
    m_airport_list->setCurrentIndex(-1);
    m_airport_list->setEditText(text);
    const bool scanned = m_state.first_run;
    set_status(done_status);
    m_listed = true;
    set_inputs_enabled(true);
    // The bar goes back to 0 only once the list is ready for use.
    if (scanned) {
        m_driver.complete();
    }
}

// Only a line of the list reaches a box: the selected one, or the one typed text stands for (the
// line itself, or an ICAO identifier in any letter case). Text that stands for none is answered
// with a message rather than dropped unseen.
void PickerWindow::choose_line(QLineEdit* box, std::string& chosen) {
    int row = m_airport_list->currentIndex();
    const QString text = m_airport_list->currentText();
    // Editing the text does not by itself move the current index. If row 3 was selected and the
    // user then types "EGLL", the index is still 3, so the row counts only while its text equals
    // the text shown. Otherwise the typed text is looked up afresh.
    if (row < 0 || text != m_airport_list->itemText(row)) {
        row = -1;
        // Blank text is not an error: no message appears and the earlier choice stays.
        if (!text.trimmed().isEmpty()) {
            const std::string typed = platform::from_qstring(text);
            if (const auto found = airportdb::find_typed_airport(m_heads, typed)) {
                row = static_cast<int>(*found);
            } else {
                platform::show_message(unknown_airport_message(typed),
                                       platform::MessageIcon::Warning);
            }
        }
    }
    // Without a match both the chosen line and its box keep what they held, so the two do not
    // drift apart.
    if (row >= 0) {
        // Takes the stored bytes, not the displayed text, because get_airport later searches the
        // database with this line.
        chosen = m_airports.line(row);
        box->setText(m_airport_list->itemText(row));
    }
    // Cleared whether or not a line was found, which leaves the drop-down ready for the other
    // airport.
    m_airport_list->setCurrentIndex(-1);
    m_airport_list->clearEditText();
}

std::string unknown_airport_message(std::string_view typed) {
    return "No airport of the list matches \"" + std::string(typed) +
           "\". Please type an airport's ICAO_ID or choose a line of the list.";
}

std::string missing_airport_message(bool departure_missing, bool destination_missing) {
    const char* missing = departure_missing && destination_missing
                              ? "a departure and a destination airport"
                          : departure_missing ? "a departure airport"
                                              : "a destination airport";
    return std::string("Please choose ") + missing +
           " first: select a line of the list, or type an ICAO_ID, and press \"Set as Departure "
           "Airport\" or \"Set as Destination Airport\".";
}

void PickerWindow::get_airport() {
    const bool departure_missing = m_state.departure_line.empty();
    const bool destination_missing = m_state.destination_line.empty();
    if (departure_missing || destination_missing) {
        platform::show_message(missing_airport_message(departure_missing, destination_missing),
                               platform::MessageIcon::Information);
        return;
    }
    set_inputs_enabled(false);
    set_status(QStringLiteral("Getting Airports Info..."));
    airportdb::FoundAirports found = airportdb::find_listed_airports(
        m_state.program_folder, m_heads, m_state.departure_line, m_state.destination_line);
    if (found.departure) {
        m_state.departure_airport = std::move(*found.departure);
    }
    if (found.destination) {
        m_state.destination_airport = std::move(*found.destination);
    }
    set_status(QStringLiteral("Loading Chart Window..."));
    m_handed_over = true;
    if (m_open_chart) {
        m_open_chart(m_state.departure_airport, m_state.destination_airport);
    }
    close();
}

// An open pop-up takes the press that closes it, so a click on a button beside the completions
// would only close them; the button gets its click all the same.
bool PickerWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* popup = qobject_cast<QWidget*>(watched);
    if (popup == nullptr || event->type() != QEvent::MouseButtonPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* press = static_cast<QMouseEvent*>(event);
    const QPoint global = press->globalPosition().toPoint();
    if (press->button() != Qt::LeftButton || popup->rect().contains(popup->mapFromGlobal(global))) {
        return QWidget::eventFilter(watched, event);
    }
    for (QPushButton* button :
         {m_set_departure, m_set_destination, m_get_airport, m_close_program}) {
        if (button->isEnabled() && button->rect().contains(button->mapFromGlobal(global))) {
            popup->hide();
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PickerWindow::close_program() {
    set_status(QStringLiteral("Please wait..."));
    // Calls the callback directly, without passing through closeEvent. The button is locked during
    // the scan, so this path does not break one off.
    m_end_program();
}

// Closed at "Done" or in the middle of the scan, the picker is the only window, so the program
// ends; after "GET AIRPORT" the chart window goes on. A scan broken off deletes the file it was
// writing, so the next start finds no database and scans again instead of taking part of the world
// for all of it.
void PickerWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    m_read_sceneries_paths.stop();
    m_scan_bgls.stop();
    if (m_handed_over) {
        return;
    }
    if (m_listed) {
        set_status(QStringLiteral("Please wait..."));
    }
    m_driver.discard_partial_database();
    m_end_program();
}

} // namespace velquist::picker
