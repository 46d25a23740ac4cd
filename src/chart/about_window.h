// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_dialog.h"

namespace velquist::chart {

// "About Velquist v3.0": the heading, the credits (the licence and where the demo's airport data
// comes from) and "Ok".
class AboutWindow : public ChartDialog {
    Q_OBJECT
public:
    AboutWindow(QWidget* chart, std::function<void()> on_closed);
};

} // namespace velquist::chart
