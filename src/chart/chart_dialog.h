// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

namespace velquist::chart {

// A window opened from the chart's menu: at the top-left corner of the screen, above all windows,
// and without blocking the chart. It deletes itself when closed, and then calls `on_closed`.
class ChartDialog : public QWidget {
    Q_OBJECT
public:
    ChartDialog(QWidget* chart, std::function<void()> on_closed);

    // Shows it at the top-left corner of the chart's screen.
    void open_at_corner();

protected:
    void closeEvent(QCloseEvent* event) override;
    // What closing saves before the chart is told; nothing by default.
    virtual void about_to_close() {}

private:
    std::function<void()> m_on_closed;
};

} // namespace velquist::chart
