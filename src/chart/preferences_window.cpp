// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/preferences_window.h"

#include "chart/live_values.h"
#include "chart/preference_options.h"
#include "chart/settings_at_close.h"
#include "platform/twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <tuple>

namespace velquist::chart {

// Builds the options dialog from the current settings and preferences, then lets each control
// write its change straight back through the references it was given. Those two objects belong to
// the caller and must outlive the window, since the signal handlers and the save at closing use
// them. Controls get their initial state before their handlers are connected, so opening the
// window changes nothing. The files are written only in about_to_close, with whatever the two
// objects hold by then.
PreferencesWindow::PreferencesWindow(QWidget* chart, std::string program_folder,
                                     settings::SettingsRecord& settings,
                                     settings::Preferences& preferences,
                                     std::function<void()> on_closed)
    : ChartDialog(chart, std::move(on_closed))
    , m_program_folder(std::move(program_folder))
    , m_settings(settings)
    , m_preferences(preferences) {
    setObjectName(QStringLiteral("preferences_window"));
    setWindowTitle(QStringLiteral("Options"));
    // Without a screen the size falls back to 96 dots per inch. A twip is 1/1440 inch, so there
    // the window is 324 by 273 pixels.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    resize(platform::twips_to_pixels(4860, dpi), platform::twips_to_pixels(4095, dpi));

    auto* options = new QGroupBox(QStringLiteral("Options"));
    auto* grid = new QGridLayout(options);
    settings::DisplayOptions& display = m_settings.display;
    for (std::size_t i = 0; i < preference_options.size(); ++i) {
        const PreferenceOption& option = preference_options[i];
        auto* box = new QCheckBox(QString::fromLatin1(
            option.caption.data(), static_cast<qsizetype>(option.caption.size())));
        box->setObjectName(QString::fromLatin1(option.control_name.data(),
                                               static_cast<qsizetype>(option.control_name.size())));
        // The place follows from the array index: entry 5 lands in row 2, column 1, so reordering
        // the array moves the boxes.
        grid->addWidget(box, static_cast<int>(i / 2), static_cast<int>(i % 2));
        // A null member pointer must not be dereferenced, so this box gets its fixed look and
        // skips both the flag read and the handler.
        if (option.flag == nullptr) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            box->setEnabled(false);
            continue;
        }
        // Any flag that is not 0 draws its layer, so it shows checked too.
        box->setChecked(display.*option.flag != settings::vb_false);
        // The capture of display refers to the caller's record, not to a local copy, so it stays
        // valid after the constructor returns. A stored flag that is neither 0 nor vb_true keeps
        // its number until the user changes the box.
        connect(box, &QCheckBox::stateChanged, this, [&display, flag = option.flag](int state) {
            display.*flag = state != Qt::Unchecked ? settings::vb_true : settings::vb_false;
        });
    }

    auto* units = new QGroupBox(QStringLiteral("Altimeter Setting Units"));
    auto* units_layout = new QHBoxLayout(units);
    auto* millibar_option = new QRadioButton(QStringLiteral("Millibars"));
    millibar_option->setObjectName(QStringLiteral("millibars"));
    auto* inches_option = new QRadioButton(QStringLiteral("Inches of Mercury"));
    inches_option->setObjectName(QStringLiteral("inches_of_mercury"));
    units_layout->addWidget(millibar_option);
    units_layout->addWidget(inches_option);
    (display.altimeter_units == altimeter_millibars ? millibar_option : inches_option)
        ->setChecked(true);
    // Choosing one radio button also unchecks the other, and both emit toggled. Acting only on the
    // checked one keeps the button being left from writing its own units back. A stored value such
    // as 2 shows as inches and stays 2 until a choice is made.
    connect(millibar_option, &QRadioButton::toggled, this, [&display](bool checked) {
        if (checked) {
            display.altimeter_units = altimeter_millibars;
        }
    });
    connect(inches_option, &QRadioButton::toggled, this, [&display](bool checked) {
        if (checked) {
            display.altimeter_units = altimeter_inches;
        }
    });

    // Radio buttons exclude each other only among children of one parent, so the styles need a
    // group box apart from the units.
    auto* style = new QGroupBox(QStringLiteral("Chart style"));
    auto* style_layout = new QHBoxLayout(style);
    settings::ChartStyle& chosen = m_preferences.chart_style;
    for (const auto& [caption, name, value] :
         {std::tuple("Clear", "clear_style", settings::ChartStyle::Clear),
          std::tuple("Classic", "classic_style", settings::ChartStyle::Classic)}) {
        auto* option = new QRadioButton(QString::fromLatin1(caption));
        option->setObjectName(QString::fromLatin1(name));
        option->setChecked(chosen == value);
        style_layout->addWidget(option);
        // The init-capture copies this pass's style into the handler, so each button keeps its own
        // value after the loop ends.
        connect(option, &QRadioButton::toggled, this, [&chosen, value = value](bool checked) {
            if (checked) {
                chosen = value;
            }
        });
    }

    auto* every_program = new QCheckBox(QStringLiteral("Keys work in every program"));
    every_program->setObjectName(QStringLiteral("keys_in_every_program"));
    every_program->setChecked(m_preferences.keys_in_every_program);
    connect(every_program, &QCheckBox::toggled, this,
            [this](bool checked) { m_preferences.keys_in_every_program = checked; });

    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    // The widgets were created without a parent. Adding them to the dialog's layout makes the
    // dialog their parent, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(units);
    layout->addWidget(style);
    layout->addWidget(every_program);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

// The two saves do not depend on each other's outcome: a settings file that could not be written
// does not stop the preferences from being saved.
void PreferencesWindow::about_to_close() {
    save_settings_at_close(m_program_folder, m_settings);
    save_preferences_at_close(m_program_folder, m_preferences);
}

} // namespace velquist::chart
