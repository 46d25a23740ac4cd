// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_dialog.h"
#include "platform/key_state.h"
#include "settings/settings_record.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>

namespace velquist::keyboard {

class KeyCaptureWindow;

// "Keyboard assigments": the seven commands with their keys, changed on a working copy of the
// settings; a double click on a line opens the capture of a new key for it. "Ok" takes the keys
// back into the settings and saves them, if the settings file is still there; "Cancel" drops
// them. One of the chart's dialogs: `on_closed` runs once, however it closes (the chart goes live
// again). While the capture is open the list is disabled, and a click anywhere on this window
// brings the capture back on top of it.
class KeyListWindow : public chart::ChartDialog {
    Q_OBJECT
public:
    KeyListWindow(QWidget* chart, std::string program_folder, settings::SettingsRecord& settings,
                  platform::KeyState& keys, std::function<void()> on_closed);

    const settings::SettingsRecord& working_copy() const { return m_working; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill_list();
    void open_capture(QListWidgetItem* item);
    void assign(std::int32_t code);
    void set_inputs_enabled(bool enabled);
    void take_back();

    std::string m_program_folder;
    settings::SettingsRecord& m_settings;
    platform::KeyState& m_keys;
    settings::SettingsRecord m_working;
    int m_capturing_row = -1;
    QPointer<KeyCaptureWindow> m_capture;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace velquist::keyboard
