// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/splash_window.h"

#include "platform/twips.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace velquist::app {

// Shows a fixed-size title picture and starts its own timer on construction, so the three seconds
// run from then and not from the first paint. The timeout leads through elapsed to the callback;
// the window does not close itself, which is left to its owner. The picture is painted afresh from
// the window's size at each paint event.
SplashWindow::SplashWindow(std::function<void()> on_elapsed)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_on_elapsed(std::move(on_elapsed)) {
    setWindowTitle(QStringLiteral("Velquist v3.0"));
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    setFixedSize(platform::twips_to_pixels(4680, dpi), platform::twips_to_pixels(3555, dpi));

    auto* heading = new QLabel(QStringLiteral("VELQUIST VERSION 3.0"), this);
    heading->setObjectName(QStringLiteral("heading"));
    QFont font(QStringLiteral("Sans Serif"), 18, QFont::Bold);
    font.setStyleHint(QFont::SansSerif);
    heading->setFont(font);
    heading->setAttribute(Qt::WA_TranslucentBackground);
    heading->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The height comes from the size hint, which depends on the font, so this follows setFont.
    heading->setGeometry(0, 12, width(), heading->sizeHint().height());

    m_timer.setObjectName(QStringLiteral("splash"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(3000);
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::elapsed);
    m_timer.start();
}

void SplashWindow::elapsed() {
    m_timer.stop();
    if (m_on_elapsed) {
        m_on_elapsed();
    }
}

// The background: a dusk sky over an airfield seen from the approach, drawn rather than shipped.
void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const double horizon = h * 0.55;

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(12, 28, 72));
    sky.setColorAt(0.7, QColor(70, 96, 160));
    sky.setColorAt(1.0, QColor(240, 170, 110));
    p.fillRect(QRectF(0, 0, w, horizon), sky);

    QLinearGradient ground(0, horizon, 0, h);
    ground.setColorAt(0.0, QColor(40, 60, 40));
    ground.setColorAt(1.0, QColor(18, 30, 18));
    p.fillRect(QRectF(0, horizon, w, h - horizon), ground);

    QPainterPath runway;
    // The runway widens from 6% of the window's width at the horizon to 56% at the bottom edge,
    // which gives the perspective.
    runway.moveTo(w * 0.47, horizon);
    runway.lineTo(w * 0.53, horizon);
    runway.lineTo(w * 0.78, h);
    runway.lineTo(w * 0.22, h);
    runway.closeSubpath();
    p.fillPath(runway, QColor(55, 55, 60));

    p.setPen(QPen(QColor(235, 235, 235), 2, Qt::DashLine));
    p.drawLine(QPointF(w * 0.5, horizon + 4), QPointF(w * 0.5, h));

    // Without this the lights would be outlined with the dashed pen of the centre line.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // Squaring t crowds the lights near the horizon and spreads them towards the viewer. Half
        // the runway's width grows from 0.03 to 0.28 of the window's over the same stretch, so
        // each pair sits on the runway's edges. For i = 3, t is 0.5: the pair lies a quarter of
        // the way down, 0.0925 of the width from the centre, with a radius of 2.75.
        const double t = static_cast<double>(i + 1) / 8.0;
        const double y = horizon + (h - horizon) * t * t;
        const double half = (w * 0.03) + (w * 0.25) * t * t;
        const double r = 1.5 + 2.5 * t;
        p.setBrush(QColor(255, 220, 120));
        p.drawEllipse(QPointF(w * 0.5 - half, y), r, r);
        p.drawEllipse(QPointF(w * 0.5 + half, y), r, r);
    }
}

} // namespace velquist::app
