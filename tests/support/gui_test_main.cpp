// SPDX-License-Identifier: GPL-3.0-or-later
// The main of GUI test binaries: one QApplication that outlives every test's windows.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
#ifndef _WIN32
    // Test windows never need a real display, also when test discovery runs the binary. Windows's
    // offscreen platform has no fonts, so there the tests use the system's own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
