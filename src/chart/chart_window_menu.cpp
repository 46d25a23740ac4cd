// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's menu bar and the commands behind it that are not about the drawing.
#include "chart/about_window.h"
#include "chart/chart_print.h"
#include "chart/chart_save_image.h"
#include "chart/chart_window.h"
#include "chart/frequencies_message.h"
#include "chart/preferences_window.h"
#include "platform/message_box.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <type_traits>

namespace velquist::chart {

void ChartWindow::build_menus() {
    auto add_menu = [this](const char* name, const char* caption) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto add_item = [this](QMenu* menu, const char* name, const char* caption, auto command) {
        QAction* item = menu->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        if constexpr (std::is_same_v<decltype(command), std::nullptr_t>) {
            // The key assignments are offered by whoever owns the key state: shown, but not
            // offered until then.
            item->setEnabled(false);
        } else {
            connect(item, &QAction::triggered, this, command);
        }
    };
    QMenu* file_menu = add_menu("file_menu1", "File");
    add_item(file_menu, "load_airpts_lst", "Load Airports List", &ChartWindow::load_airports_list);
    add_item(file_menu, "save_imagefile", "Save to an Image File", &ChartWindow::save_image_file);
    add_item(file_menu, "print_cht1", "Print Current Chart", &ChartWindow::print_current_chart);
    QMenu* view_menu = add_menu("view_chrt", "View");
    add_item(view_menu, "dp_airpt_chrt", "Departure Airport's Chart",
             &ChartWindow::show_departure_chart);
    add_item(view_menu, "dst_airpt_chrt", "Destination Airport's Chart",
             &ChartWindow::show_destination_chart);
    add_item(view_menu, "show_all_cfreq", "Show Current Airport's Frequencies",
             &ChartWindow::show_frequencies);
    add_item(view_menu, "show_hide_chart", "Show/Hide Chart Window", &ChartWindow::show_hide_chart);
    QMenu* options_menu = add_menu("op1", "Options");
    add_item(options_menu, "p_r_refresh", "Pause/Resume Current Chart's Refreshing",
             &ChartWindow::pause_resume_refreshing);
    add_item(options_menu, "kb_assign1", "Keyboard Assigments", nullptr);
    add_item(options_menu, "pref1", "Preferences", &ChartWindow::open_preferences);
    add_item(options_menu, "reconnect_now", "Reconnect now", &ChartWindow::reconnect_now);
    QMenu* about_menu = add_menu("abot2", "About");
    add_item(about_menu, "vlq_abot2", "Velquist v3.0", &ChartWindow::open_about);
}

// The picture of the window's box at 800 x 600, without the aircraft, and where it went. The
// window is drawn again at its own size afterwards.
void ChartWindow::save_image_file() {
    const SavedChartImage saved =
        save_chart_image(m_view, m_current, m_run.settings.display, m_run.preferences.chart_style,
                         m_run.magvar_grid, font(), m_run.program_folder);
    draw_chart();
    if (saved.written) {
        show_chart_message(save_confirmation_message(saved), platform::MessageIcon::Information);
    } else {
        show_chart_message(save_failure_message(saved), platform::MessageIcon::Warning);
    }
}

// Without a printer nothing changes but the warning. Otherwise the timers stay off until the end;
// a printed page minimises the chart once the user was told, and the refresh goes on either way,
// also while minimised.
void ChartWindow::print_current_chart() {
    const PrintResult result = print_chart(m_view, m_current, m_run.settings.display,
                                           m_run.preferences.chart_style, m_run.magvar_grid);
    const PrintMessage message = print_outcome_message(result);
    if (result.outcome == PrintOutcome::NoPrinter) {
        show_chart_message(message.text, message.icon);
        return;
    }
    suspend();
    show_chart_message(message.text, message.icon);
    if (result.outcome == PrintOutcome::Printed) {
        showMinimized();
    }
    resume();
}

void ChartWindow::load_airports_list() {
    m_to_airport_list = true;
    close();
}

// Also while paused: it only reads the current airport.
void ChartWindow::show_frequencies() {
    show_chart_message(frequencies_message(m_current), platform::MessageIcon::Information);
}

void ChartWindow::show_hide_chart() {
    if (m_shown_on_top) {
        m_shown_on_top = settings::vb_false;
        send_to_bottom();
    } else {
        m_shown_on_top = settings::vb_true;
        make_topmost();
    }
}

// KeyPress_Checker keeps running, so the pause key can resume.
void ChartWindow::pause_resume_refreshing() {
    m_activity.toggle_pause();
    apply_activity();
}

void ChartWindow::open_preferences() {
    open_dialog([this](std::function<void()> closed) {
        return new PreferencesWindow(this, m_run.program_folder, m_run.settings, m_run.preferences,
                                     std::move(closed));
    });
}

void ChartWindow::offer_key_assignments(DialogMaker make) {
    QAction* item = findChild<QAction*>(QStringLiteral("kb_assign1"));
    item->setEnabled(true);
    connect(item, &QAction::triggered, this, [this, make = std::move(make)] {
        open_dialog(
            [this, &make](std::function<void()> closed) { return make(this, std::move(closed)); });
    });
}

void ChartWindow::open_about() {
    open_dialog(
        [this](std::function<void()> closed) { return new AboutWindow(this, std::move(closed)); });
}

QWidget* ChartWindow::dialog() const {
    return m_dialog.data();
}

// Two dialogs at once could undo each other's changes to the one settings record, so a second
// dialog command only raises the open one. Closing the dialog resumes refreshing, unless the chart
// has closed meanwhile.
void ChartWindow::open_dialog(const std::function<ChartDialog*(std::function<void()>)>& make) {
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    if (m_activity.activity() == ChartActivity::closed) {
        return;
    }
    m_activity.open_dialog();
    apply_activity();
    const QPointer<ChartWindow> chart(this);
    m_dialog = make([chart] {
        if (chart) {
            chart->dialog_closed();
        }
    });
    m_dialog->open_at_corner();
}

} // namespace velquist::chart
