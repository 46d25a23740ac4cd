// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_list_window.h"

#include "keyboard/key_assignments.h"
#include "keyboard/key_capture_window.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/qt_text.h"
#include "platform/twips.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace velquist::keyboard {

namespace {

// Edits the key assignments on m_working, a copy of the settings made at opening. A double click
// leads through open_capture to a KeyCaptureWindow, which reports the new code to assign; that
// changes the copy and redraws the list. The live settings change only in take_back, which "Ok"
// runs before closing, while "Cancel" just closes. The settings and key state are held by
// reference and must outlive the window.
constexpr int width_twips = 5940;
constexpr int height_twips = 3540;

} // namespace

KeyListWindow::KeyListWindow(QWidget* chart, std::string program_folder,
                             settings::SettingsRecord& settings, platform::KeyState& keys,
                             std::function<void()> on_closed)
    : ChartDialog(chart, std::move(on_closed))
    , m_program_folder(std::move(program_folder))
    , m_settings(settings)
    , m_keys(keys)
    , m_working(settings) {
    setWindowTitle(QStringLiteral("Keyboard assigments"));
    // At 96 dpi the 5940 by 3540 twips make 396 by 236 pixels.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    resize(platform::twips_to_pixels(width_twips, dpi),
           platform::twips_to_pixels(height_twips, dpi));

    auto* prompt = new QLabel(
        QStringLiteral("Select and double click the event, in the following list, if you want "
                       "to change it's current key assigment."));
    prompt->setWordWrap(true);
    auto* frame = new QGroupBox(QStringLiteral("Events and assigments list"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("key_list"));
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->addWidget(m_list);
    m_ok = new QPushButton(QStringLiteral("Ok"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    connect(m_list, &QListWidget::itemDoubleClicked, this, &KeyListWindow::open_capture);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Taken back before closing, so the new keys are already in the settings when the chart is
        // told that the dialog has closed.
        take_back();
        close();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    fill_list();
}

// Rebuilds every line from the working copy. Clearing deletes the old items, so no item pointer
// may be kept across a call.
void KeyListWindow::fill_list() {
    m_list->clear();
    for (const KeyCommand command : listed_commands) {
        m_list->addItem(platform::to_qstring(key_line(m_working, command)));
    }
    m_list->setCurrentRow(-1);
}

void KeyListWindow::open_capture(QListWidgetItem* item) {
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    m_capturing_row = m_list->row(item);
    set_inputs_enabled(false);
    m_capture = new KeyCaptureWindow(
        this, m_keys, [this](std::int32_t code) { assign(code); },
        [this] { set_inputs_enabled(true); });
    m_capture->show();
    windowHandle()->installEventFilter(this);
}

// The window's own presses, before any of its widgets sees them: a disabled list gets none.
bool KeyListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress && m_capture) {
        m_capture->raise();
        m_capture->activateWindow();
    }
    return ChartDialog::eventFilter(watched, event);
}

// The line still tells which command it is: lines are in the fixed order of the commands.
void KeyListWindow::assign(std::int32_t code) {
    // Row 3, for example, is ZoomOut in listed_commands. The initial -1 and rows past the last
    // command are refused before they can index the array.
    if (m_capturing_row < 0 || m_capturing_row >= static_cast<int>(listed_commands.size())) {
        return;
    }
    key_of(m_working, listed_commands[static_cast<std::size_t>(m_capturing_row)]) = code;
    fill_list();
}

// The window itself stays enabled, or the capture window it owns would be disabled with it. The
// capture is not modal: that would block the chart too, whose window owns this one.
void KeyListWindow::set_inputs_enabled(bool enabled) {
    m_list->setEnabled(enabled);
    m_ok->setEnabled(enabled);
    m_cancel->setEnabled(enabled);
}

// Without the settings file the change is dropped, as a save would have nothing to write to.
void KeyListWindow::take_back() {
    // Checked before copying, so the running program keeps its old keys too when the file is gone.
    if (!platform::normal_file_exists(
            platform::join_path(m_program_folder, settings::settings_file_name))) {
        return;
    }
    // The keys go into the live record first and that whole record is saved. If the save fails
    // they are not rolled back, hence the message that they work until the program ends.
    copy_keys(m_working, m_settings);
    if (!settings::save_settings(m_program_folder, m_settings)) {
        platform::show_message(settings::settings_not_written(m_program_folder) +
                                   " The new keys work until the program ends.",
                               platform::MessageIcon::Warning);
    }
}

} // namespace velquist::keyboard
