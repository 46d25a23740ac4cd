// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace velquist::testing {

// Lets a timer fire now instead of after its interval, and waits until it has.
inline void fire(QTimer& timer) {
    bool fired = false;
    auto connection = QObject::connect(&timer, &QTimer::timeout, [&] { fired = true; });
    timer.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, 2000));
    QObject::disconnect(connection);
}

} // namespace velquist::testing
