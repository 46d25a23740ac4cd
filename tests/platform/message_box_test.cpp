// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

struct ShownBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// The real box, answered from the event loop it runs: what its text label shows.
ShownBox show_and_answer(std::string_view text) {
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = {box->windowTitle(), label->text(), label->textFormat()};
        box->accept();
    });
    show_message(text, MessageIcon::Information);
    return shown;
}

// A name read from the scenery may hold anything; the box shows it as it stands, so a name in
// markup does not turn the lines below it into one.
TEST(MessageBox, TextIsShownAsPlainText) {
    for (const char* text : {"Airport: <b>Big</b> Field\r\nICAO_ID: KBIG", "A &lt; B", "plain"}) {
        SCOPED_TRACE(text);
        const ShownBox shown = show_and_answer(text);
        EXPECT_EQ(shown.title, "Velquist Message");
        EXPECT_EQ(shown.text, QString::fromLatin1(text));
        EXPECT_EQ(shown.format, Qt::PlainText);
    }
}

} // namespace
} // namespace velquist::platform
