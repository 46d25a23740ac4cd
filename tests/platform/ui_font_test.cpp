// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

class UiFont : public ::testing::Test {
protected:
    void TearDown() override { QGuiApplication::setFont(original); }
    const QFont original = QGuiApplication::font();
};

TEST_F(UiFont, TheFirstFamilyTheSystemHasIsTaken) {
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty()) << "the test needs one installed font";
    EXPECT_EQ(use_ui_font({QStringLiteral("No Such Family"), installed, QStringLiteral("Other")},
                          QStringLiteral("missing.ttf")),
              installed);
    EXPECT_EQ(QGuiApplication::font().family(), installed);
}

TEST_F(UiFont, WithoutThemTheShippedFileIsLoaded) {
    EXPECT_EQ(use_ui_font({QStringLiteral("No Such Family")}, QStringLiteral(VELQUIST_TEST_FONT)),
              QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), QStringLiteral("DejaVu Sans"));
}

TEST_F(UiFont, WithNeitherQtsChoiceStays) {
    EXPECT_TRUE(
        use_ui_font({QStringLiteral("No Such Family")}, QStringLiteral("missing.ttf")).isEmpty());
    EXPECT_EQ(QGuiApplication::font(), original);
}

} // namespace
} // namespace velquist::platform
