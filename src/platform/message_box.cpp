// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include "platform/qt_text.h"

#include <QMessageBox>

namespace velquist::platform {

static MessageSink& message_sink() {
    static MessageSink sink;
    return sink;
}

void set_message_sink(MessageSink sink) {
    message_sink() = std::move(sink);
}

void show_message(std::string_view text, MessageIcon icon) {
    if (message_sink()) {
        message_sink()(std::string(text), icon);
        return;
    }
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Velquist Message"));
    // Names come from the scenery and may look like markup; they are shown as they stand.
    box.setTextFormat(Qt::PlainText);
    box.setText(to_qstring(text));
    box.setStandardButtons(QMessageBox::Ok);
    // The chart window keeps itself above all others; a modal box beneath it would block the
    // program out of sight.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    switch (icon) {
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.exec();
}

} // namespace velquist::platform
