// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_dialog.h"
#include "settings/settings_record.h"

#include <QCheckBox>
#include <QRadioButton>

#include <string>
#include <vector>

namespace velquist::chart {

// "Options": the display flags and the altimeter units. Every change goes at once into the one
// settings record, whose display options the chart draws from at its next redraw; there is no
// cancel. Closing, by "Ok" or the close box, saves the settings.
class PreferencesWindow : public ChartDialog {
    Q_OBJECT
public:
    PreferencesWindow(QWidget* chart, std::string program_folder,
                      settings::SettingsRecord& settings, std::function<void()> on_closed);

protected:
    void about_to_close() override;

private:
    std::string m_program_folder;
    settings::SettingsRecord& m_settings;
};

} // namespace velquist::chart
