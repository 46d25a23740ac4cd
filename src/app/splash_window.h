// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

namespace velquist::app {

// The start-up picture shown for three seconds; when its timer fires it calls `on_elapsed` once.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(std::function<void()> on_elapsed);

    QTimer& timer() { return m_timer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void elapsed();

    QTimer m_timer;
    std::function<void()> m_on_elapsed;
};

} // namespace velquist::app
