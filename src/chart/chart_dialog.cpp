// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_dialog.h"

#include <QCloseEvent>
#include <QScreen>

namespace velquist::chart {

ChartDialog::ChartDialog(QWidget* chart, std::function<void()> on_closed)
    : QWidget(chart, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint)
    , m_on_closed(std::move(on_closed)) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void ChartDialog::open_at_corner() {
    const QScreen* at = screen();
    move(at ? at->availableGeometry().topLeft() : QPoint(0, 0));
    show();
    raise();
}

// Told once, however the window closes (its button, its close box, or the chart closing first).
void ChartDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    about_to_close();
    if (auto told = std::exchange(m_on_closed, {})) {
        told();
    }
}

} // namespace velquist::chart
