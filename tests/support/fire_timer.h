// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace velquist::testing {

// Lets a timer fire now instead of after its interval, and waits until it has. It keeps its
// interval: if it still runs afterwards, it runs at its own beat.
inline void fire(QTimer& timer) {
    bool fired = false;
    const int interval = timer.interval();
    auto connection = QObject::connect(&timer, &QTimer::timeout, [&] { fired = true; });
    timer.start(0);
    const bool done = QTest::qWaitFor([&] { return fired; }, 2000);
    QObject::disconnect(connection);
    timer.setInterval(interval);
    ASSERT_TRUE(done);
}

} // namespace velquist::testing
