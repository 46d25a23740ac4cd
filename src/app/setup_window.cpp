// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setup_window.h"

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "platform/wine_simulators.h"
#include "session/setup_step.h"
#include "settings/settings_record.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace velquist::app {

// Lets the user choose the simulator version and its folder, and hands both to the setup step. The
// drive selector, the folder list, the Wine choices and typed text all lead through browse_to() or
// show_path() to the path box, whose text is what next_step() reads. Each drive root keeps the
// folder last opened under it. m_setup_finished separates the two ways of closing: after a
// finished step the window calls on_finished, otherwise closeEvent() deletes the settings file and
// ends the program.
SetupWindow::SetupWindow(session::AppState& state, std::function<void()> on_finished,
                         std::function<void()> end_program)
    : m_state(state)
    , m_on_finished(std::move(on_finished))
    , m_end_program(std::move(end_program)) {
    setWindowTitle(QStringLiteral("Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    // A twip is 1/1440 inch, so at 96 dpi the window is 4590 / 15 = 306 by 5820 / 15 = 388 pixels.
    resize(platform::twips_to_pixels(4590, dpi), platform::twips_to_pixels(5820, dpi));

    auto* info = new QGroupBox(QStringLiteral("Flight Simulator Information"));
    auto* info_layout = new QVBoxLayout(info);
    info_layout->addWidget(
        new QLabel(QStringLiteral("Select the version of your Microsoft Flight Simulator:")));
    m_version_option = new QRadioButton(QStringLiteral("Microsoft Flight Simulator 2002"));
    m_version_option->setObjectName(QStringLiteral("version_option"));
    info_layout->addWidget(m_version_option);

    auto* path_frame = new QGroupBox(QStringLiteral("Flight Simulator's Path"));
    auto* path_layout = new QVBoxLayout(path_frame);
    path_layout->addWidget(new QLabel(QStringLiteral("Enter your Flight Simulator's main path:")));
    m_drive_selector = new QComboBox;
    m_drive_selector->setObjectName(QStringLiteral("drive_selector"));
    path_layout->addWidget(m_drive_selector);
    m_folder_list = new QListWidget;
    m_folder_list->setObjectName(QStringLiteral("folder_list"));
    // Room for a few levels and their subfolders from the start; it grows with the window.
    m_folder_list->setMinimumHeight(10 * fontMetrics().height());
    path_layout->addWidget(m_folder_list, 1);
    m_wine_label = new QLabel(QStringLiteral("Found in Wine:"));
    path_layout->addWidget(m_wine_label);
    m_wine_simulators = new QListWidget;
    m_wine_simulators->setObjectName(QStringLiteral("wine_simulators"));
    // With the scroll bar off, a long path loses its middle, so its start and its last folder stay
    // readable; the tooltip has it whole.
    m_wine_simulators->setTextElideMode(Qt::ElideMiddle);
    m_wine_simulators->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    path_layout->addWidget(m_wine_simulators);
    path_layout->addWidget(new QLabel(QStringLiteral("Current Directory:")));
    m_path_box = new QLineEdit;
    m_path_box->setObjectName(QStringLiteral("path_box"));
    m_path_box->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
    path_layout->addWidget(m_path_box);
    path_layout->addWidget(
        new QLabel(QStringLiteral("Example: C:\\Program Files\\Microsoft Games\\Fs2002")));

    auto* next = new QPushButton(QStringLiteral("NEXT STEP --->"));
    next->setObjectName(QStringLiteral("next_step"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(path_frame, 1);
    layout->addWidget(next);

    connect(m_path_box, &QLineEdit::returnPressed, this, &SetupWindow::apply_typed_path);
    connect(m_folder_list, &QListWidget::itemActivated, this, &SetupWindow::open_folder_item);
    // The highlighted folder is the chosen one, however it was highlighted.
    connect(m_folder_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item is null when the list is left without a current one; the path box then keeps
        // its text.
        if (item != nullptr) {
            show_path(item->data(Qt::UserRole).toString());
        }
    });
    // Where the platform activates items on a single click, both signals arrive and the same
    // folder is opened twice, with the same result.
    connect(m_wine_simulators, &QListWidget::itemClicked, this, &SetupWindow::open_folder_item);
    connect(m_wine_simulators, &QListWidget::itemActivated, this, &SetupWindow::open_folder_item);
    connect(next, &QPushButton::clicked, this, &SetupWindow::next_step);

    m_version_option->setChecked(true);
    fill_wine_simulators();
    fill_drives();
    // Connected last, because filling the selector changes its index and would call choose_drive()
    // while the drives are still being added.
    connect(m_drive_selector, &QComboBox::currentIndexChanged, this, &SetupWindow::choose_drive);
}

// The drive selector lists the file-system roots: drive letters on Windows, "/" and the mounted
// volumes on POSIX. The drive that holds the program folder starts at the program folder.
void SetupWindow::fill_drives() {
    const QString start = QDir(platform::to_qstring(platform::current_directory())).absolutePath();
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives()) {
        roots << drive.absoluteFilePath();
    }
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Mounted volumes may repeat a root that is already listed; each root is added once.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) {
            roots << volume.rootPath();
        }
    }
    int start_index = 0;
    qsizetype longest = -1;
    for (int i = 0; i < roots.size(); ++i) {
        m_drive_selector->addItem(QDir::toNativeSeparators(roots[i]), roots[i]);
        m_drive_current_folder[roots[i]] = roots[i];
        // The longest root that contains the start folder wins: for /mnt/data/fs both "/" and
        // "/mnt/data/" match, and the second is taken with 10 characters against 1. The closing
        // slash keeps a root /mnt/data from matching /mnt/database.
        const QString prefix = roots[i].endsWith('/') ? roots[i] : roots[i] + '/';
        if ((start + '/').startsWith(prefix) && prefix.size() > longest) {
            longest = prefix.size();
            start_index = i;
        }
    }
    if (!roots.isEmpty()) {
        // If no root matched, start_index is still 0 and the first drive gets the start folder.
        m_drive_current_folder[roots[start_index]] = start;
        m_drive_selector->setCurrentIndex(start_index);
    }
    // Must follow the choice of the drive, since browse_to() files the folder under the selector's
    // current root.
    browse_to(start);
}

void SetupWindow::choose_drive(int index) {
    const QString root = m_drive_selector->itemData(index).toString();
    // Looked up with count() first, as indexing an unknown root would insert an empty folder for
    // it.
    browse_to(m_drive_current_folder.count(root) ? m_drive_current_folder[root] : root);
}

// Like a folder tree opened down to the current folder: its ancestors from the root, the folder
// itself, then its subfolders, each item carrying its full path.
void SetupWindow::browse_to(const QString& folder) {
    QDir dir(folder);
    m_folder = dir.absolutePath();
    const QString root = m_drive_selector->currentData().toString();
    // An empty root means that the selector holds no drive, so there is nothing to remember the
    // folder under.
    if (!root.isEmpty()) {
        m_drive_current_folder[root] = m_folder;
    }
    m_folder_list->clear();
    QStringList chain;
    // Climbs to the root, putting each parent in front: /opt/sim gives "/", "/opt", "/opt/sim". A
    // parent that does not exist makes cdUp() fail, which ends the climb as well.
    for (QDir up(m_folder);;) {
        chain.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp()) {
            break;
        }
    }
    int depth = 0;
    for (const QString& path : chain) {
        // A root has no file name, so it is shown by its path.
        const QString name =
            QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(QString(static_cast<qsizetype>(depth) * 2, ' ') + name,
                                         m_folder_list);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    // Hidden folders too: a Wine prefix is one (~/.wine).
    const auto names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                     QDir::Name | QDir::IgnoreCase);
    // depth now equals the length of the chain, so subfolders sit one level below the opened
    // folder: for /opt/sim the chain is indented by 0, 2 and 4 blanks and its subfolders by 6.
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(QString(static_cast<qsizetype>(depth) * 2, ' ') + name,
                                         m_folder_list);
        item->setData(Qt::UserRole, dir.absoluteFilePath(name));
    }
    // The opened folder is the last of the chain, hence the row before the first subfolder. The
    // path box is set explicitly afterwards, so it does not depend on the highlight having
    // changed.
    m_folder_list->setCurrentRow(static_cast<int>(chain.size()) - 1);
    show_path(m_folder);
}

void SetupWindow::open_folder_item(QListWidgetItem* item) {
    // data() returns a copy of the path, which lasts until browse_to() returns. That matters
    // because browse_to() clears the folder list and so deletes the item it came from.
    browse_to(item->data(Qt::UserRole).toString());
}

// A drive root such as "C:\" is kept as "C:". Only a drive root: a three-character POSIX folder
// such as "/fs" keeps its slash, and the root "/" stays.
void SetupWindow::show_path(const QString& folder) {
    QString text = QDir::toNativeSeparators(folder);
    if (text.size() == 3 && text[1] == ':') {
        // Both kinds of slash are removed because toNativeSeparators() leaves "C:/" as it is on
        // POSIX.
        text.remove('\\').remove('/');
    }
    m_path_box->setText(text);
}

// A folder that exists is opened in the list; any other text stays for "NEXT STEP --->" to
// refuse. "~" stands for the home folder, as in a shell.
void SetupWindow::apply_typed_path() {
    QString typed = m_path_box->text().trimmed();
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/"))) {
        // Replaces just the "~" itself, so "~/fs" becomes the home folder followed by "/fs". A
        // form such as "~name" does not pass the test above and stays as typed.
        typed.replace(0, 1, QDir::homePath());
    }
    if (QFileInfo(typed).isDir()) {
        browse_to(typed);
    } else {
        show_path(typed);
    }
}

// Simulators installed with Wine, offered as one-click choices; nothing to offer on Windows.
void SetupWindow::fill_wine_simulators() {
#ifndef _WIN32
    // An unset and an empty WINEPREFIX look the same here, and both are passed on as no prefix.
    const QByteArray prefix = qgetenv("WINEPREFIX");
    const std::vector<std::string> folders = platform::wine_simulator_folders(
        prefix.isEmpty() ? std::nullopt : std::optional<std::string>(prefix.toStdString()),
        QDir::homePath().toStdString());
    for (const std::string& folder : folders) {
        const QString path = QString::fromStdString(folder);
        auto* item = new QListWidgetItem(QDir::toNativeSeparators(path), m_wine_simulators);
        item->setData(Qt::UserRole, path);
        item->setToolTip(item->text());
    }
#endif
    const bool any = m_wine_simulators->count() > 0;
    m_wine_label->setVisible(any);
    m_wine_simulators->setVisible(any);
    // As tall as its choices (three at most), so the folder list keeps the window's height.
    const int rows = std::min(m_wine_simulators->count(), 3);
    // sizeHintForRow(0) is -1 for an empty list, but rows is 0 then, so the product adds nothing.
    // With five choices rows is 3 and the rest are reached by scrolling.
    m_wine_simulators->setFixedHeight(rows * m_wine_simulators->sizeHintForRow(0) +
                                      2 * m_wine_simulators->frameWidth());
}

void SetupWindow::next_step() {
    const QString chosen = m_path_box->text();
    const settings::SimulatorVersion version = m_version_option->isChecked()
                                                   ? settings::SimulatorVersion::Fs2002
                                                   : settings::SimulatorVersion::Other;
    const session::SetupOutcome outcome = session::take_setup_step(
        m_state, platform::from_qstring_exactly(chosen), platform::from_qstring(chosen), version);
    platform::show_message(outcome.message, outcome.warning ? platform::MessageIcon::Warning
                                                            : platform::MessageIcon::Information);
    if (!outcome.finished) {
        // The window stays open with its choices, so the user can correct them and try again.
        return;
    }
    // Must be set before close(), which runs closeEvent() at once; otherwise that would treat the
    // setup as abandoned, delete the settings file and end the program.
    m_setup_finished = true;
    close();
    // The members are still valid after close(), since WA_DeleteOnClose defers the deletion to the
    // event loop.
    if (m_on_finished) {
        m_on_finished();
    }
}

void SetupWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_setup_finished) {
        return;
    }
    // Applies to any close without a finished setup, and also removes a settings file that was
    // there before the window opened.
    platform::delete_file_quietly(
        platform::join_path(m_state.program_folder, settings::settings_file_name));
    platform::show_message("You didn't finish setup process, program will end",
                           platform::MessageIcon::Information);
    // Calling an empty std::function would throw, so the callback may be left out.
    if (m_end_program) {
        m_end_program();
    }
}

} // namespace velquist::app
