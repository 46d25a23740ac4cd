// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/app_state.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <map>

namespace velquist::app {

// The first-run window in which the user points at the simulator's main folder: the folder
// highlighted in the folder list (a double click or Enter opens it), a path typed or pasted into
// the path box (Enter applies it), or one of the simulators found in the user's Wine prefixes. It
// accepts a folder only if it holds fs2002.exe, then creates the settings file and calls
// `on_finished`; closed before that, it removes any settings file and calls `end_program`.
class SetupWindow : public QWidget {
    Q_OBJECT
public:
    SetupWindow(session::AppState& state, std::function<void()> on_finished,
                std::function<void()> end_program);

    // Shows `folder` in the folder list and the path box (what choosing a folder does).
    void browse_to(const QString& folder);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill_drives();
    void choose_drive(int index);
    void fill_wine_simulators();
    void open_folder_item(QListWidgetItem* item);
    void show_path(const QString& folder);
    void apply_typed_path();
    void next_step();

    session::AppState& m_state;
    std::function<void()> m_on_finished;
    std::function<void()> m_end_program;
    bool m_setup_finished = false;
    QString m_folder;
    std::map<QString, QString> m_drive_current_folder;

    QRadioButton* m_version_option = nullptr;
    QComboBox* m_drive_selector = nullptr;
    QListWidget* m_folder_list = nullptr;
    QLabel* m_wine_label = nullptr;
    QListWidget* m_wine_simulators = nullptr;
    QLineEdit* m_path_box = nullptr;
};

} // namespace velquist::app
