// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_capture_window.h"

#include "keyboard/key_name.h"
#include "keyboard/key_poller.h"
#include "platform/qt_text.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace velquist::keyboard {

namespace {

// Shows a small dialog that reads the key state until the user settles on a key. The constructor
// takes a baseline reading and then lets either a descriptor or a timer drive poll, which stores
// the latest key code and shows its name. Ok passes the stored code to the assignment callback and
// closes; Cancel only closes. Both ways end in closeEvent, which stops the reading and then tells
// the opener.
constexpr int width_twips = 4140;
constexpr int height_twips = 1875;
constexpr int get_new_key_interval_ms = 1;

} // namespace

KeyCaptureWindow::KeyCaptureWindow(QWidget* over, platform::KeyState& keys,
                                   std::function<void(std::int32_t)> on_assigned,
                                   std::function<void()> on_closed)
    : QWidget(over, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_keys(keys)
    , m_on_assigned(std::move(on_assigned))
    , m_on_closed(std::move(on_closed))
    , m_get_new_key(this) {
    // Closing also deletes the window, so a plain pointer to it is not usable afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Change key assigment"));
    // A twip is 1/1440 inch: at the fallback of 96 dpi, 4140 by 1875 twips make 276 by 125 pixels.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    resize(platform::twips_to_pixels(width_twips, dpi),
           platform::twips_to_pixels(height_twips, dpi));
    move(0, 0);

    auto* prompt =
        new QLabel(QStringLiteral("Press the new key that you want to assign to the current "
                                  "selected event."));
    prompt->setWordWrap(true);
    m_key_box = new QLineEdit;
    m_key_box->setObjectName(QStringLiteral("key_box"));
    m_key_box->setReadOnly(true);
    m_key_box->setAlignment(Qt::AlignCenter);
    m_key_box->setFocusPolicy(Qt::NoFocus);
    QPalette grey = m_key_box->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    m_key_box->setPalette(grey);
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("ok"));
    auto* again = new QPushButton(QStringLiteral("Try Again"));
    again->setObjectName(QStringLiteral("try_again"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Keys go to the capture, not to the buttons: Space or Return would press one.
    for (QPushButton* button : {ok, again, cancel}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(again);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_key_box);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &KeyCaptureWindow::accept_key);
    connect(again, &QPushButton::clicked, this, &KeyCaptureWindow::try_again);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    // The baseline: what is already pressed now belongs to the double click that opened it.
    static_cast<void>(capture_key(m_keys));
    m_get_new_key.setObjectName(QStringLiteral("Get_New_Key"));
    m_get_new_key.setInterval(get_new_key_interval_ms);
    connect(&m_get_new_key, &QTimer::timeout, this, &KeyCaptureWindow::poll);
    // Only one source drives poll: a descriptor of 0 or more gets a notifier and the timer is
    // never started; a negative one starts the timer.
    if (const int wake = m_keys.wake_descriptor(); wake >= 0) {
        m_waker = new QSocketNotifier(static_cast<qintptr>(wake), QSocketNotifier::Read, this);
        m_waker->setObjectName(QStringLiteral("Get_New_Key_Waker"));
        connect(m_waker, &QSocketNotifier::activated, this, &KeyCaptureWindow::poll);
    } else {
        m_get_new_key.start();
    }
}

// A code of 0 means nothing new and leaves the last key standing. Otherwise code and text change
// together, so Ok assigns the key on display.
void KeyCaptureWindow::poll() {
    const std::int32_t code = capture_key(m_keys);
    if (code != 0) {
        m_captured = code;
        m_key_box->setText(platform::to_qstring(key_name(code)));
    }
}

// Reading goes on, so the next press fills the box again.
void KeyCaptureWindow::try_again() {
    m_key_box->clear();
    m_captured = 0;
}

// Without a captured key, or with one whose name is empty, Ok does nothing and the window stays
// open. The code is handed over before close(), so the opener has the new key by the time
// `m_on_closed` runs.
void KeyCaptureWindow::accept_key() {
    if (m_key_box->text().isEmpty() || m_captured <= 0) {
        return;
    }
    m_on_assigned(m_captured);
    close();
}

void KeyCaptureWindow::closeEvent(QCloseEvent* event) {
    // Deletion on close is deferred to the event loop, so both sources are silenced here to keep
    // poll from running on a closed window.
    m_get_new_key.stop();
    if (m_waker) {
        m_waker->setEnabled(false);
    }
    event->accept();
    if (m_on_closed) {
        // The member is emptied before the call, so a second close event, even one raised from
        // inside the callback, finds nothing to run.
        std::exchange(m_on_closed, nullptr)();
    }
}

} // namespace velquist::keyboard
