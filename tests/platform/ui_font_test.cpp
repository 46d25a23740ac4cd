// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

// Checks how ui_font_family settles on a family: the first installed candidate wins, then the
// family of the given font file, then an empty string.
const QString missing_family = QStringLiteral("No Such Family");
const QString missing_file = QStringLiteral("missing.ttf");

TEST(UiFont, TheFirstFamilyTheSystemHasIsTaken) {
    // value(0) gives an empty string when the list is empty, which the assertion then reports.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty()) << "the test needs one installed font";
    EXPECT_EQ(ui_font_family({missing_family, installed, QStringLiteral("Other")}, missing_file),
              installed);
}

TEST(UiFont, WithoutThemTheShippedFileIsLoaded) {
    const QString family = ui_font_family({missing_family}, QStringLiteral(VELQUIST_TEST_FONT));
    EXPECT_EQ(family, QStringLiteral("DejaVu Sans"));
    // QFontInfo tells which family Qt really resolved, not merely the one requested.
    EXPECT_EQ(QFontInfo(QFont(family)).family(), QStringLiteral("DejaVu Sans"));
}

TEST(UiFont, WithNeitherTheFamilyIsEmpty) {
    EXPECT_TRUE(ui_font_family({missing_family}, missing_file).isEmpty());
}

} // namespace
} // namespace velquist::platform
