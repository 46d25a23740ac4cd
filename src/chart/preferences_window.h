// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_dialog.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"

#include <QCheckBox>
#include <QRadioButton>

#include <string>
#include <vector>

namespace velquist::chart {

// "Options": the display flags, the altimeter units and the chart's style. Every change goes at
// once into the one settings record, whose display options the chart draws from at its next
// redraw, or into the preferences; there is no cancel. Closing, by "Ok" or the close box, saves
// the settings and velquist.ini.
class PreferencesWindow : public ChartDialog {
    Q_OBJECT
public:
    PreferencesWindow(QWidget* chart, std::string program_folder,
                      settings::SettingsRecord& settings, settings::Preferences& preferences,
                      std::function<void()> on_closed);

protected:
    void about_to_close() override;

private:
    std::string m_program_folder;
    settings::SettingsRecord& m_settings;
    settings::Preferences& m_preferences;
};

} // namespace velquist::chart
