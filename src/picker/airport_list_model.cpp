// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/airport_list_model.h"

#include "platform/qt_text.h"

#include <algorithm>

namespace velquist::picker {

// Holds the airport lines twice, row for row: the raw bytes for exact matching, and a converted
// copy for display. Both are replaced inside one model reset, so they have the same length when
// views read again. The completion model is a filter on top: each new typed text makes it run
// completes_line over the display text of the rows.
void AirportListModel::set_lines(std::vector<std::string> lines) {
    beginResetModel();
    m_lines = std::move(lines);
    m_shown.clear();
    m_shown.reserve(m_lines.size());
    for (const std::string& line : m_lines) {
        m_shown.push_back(platform::to_qstring(line));
    }
    endResetModel();
}

int AirportListModel::find_line(std::string_view text) const {
    // Compares raw bytes, so letter case counts; of equal lines the first row wins.
    const auto it = std::ranges::find(m_lines, text);
    return it == m_lines.end() ? -1 : static_cast<int>(it - m_lines.begin());
}

int AirportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant AirportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return m_shown[static_cast<std::size_t>(index.row())];
}

bool completes_line(const QString& typed, const QString& line) {
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty()) {
        return false;
    }
    // The first separator splits the line: in "KJFK - New York" dash is 4 and the name begins at
    // 7.
    const qsizetype dash = line.indexOf(QStringLiteral(" - "));
    if (line.startsWith(wanted, Qt::CaseInsensitive)) {
        return true;
    }
    if (dash < 0) {
        return false;
    }
    // Words of the name: each run after a blank, so "new y" completes "New York" too.
    for (qsizetype pos = dash + 3; pos < line.size(); ++pos) {
        const bool word_start = pos == dash + 3 || line[pos - 1] == ' ';
        // With that line, "yo" fails at 7 and matches at 11, the first letter after a blank.
        if (word_start && line[pos] != ' ' &&
            QStringView(line).mid(pos).startsWith(wanted, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

void AirportCompletionModel::set_typed(const QString& typed) {
    m_typed = typed;
    // Without this the proxy would keep the rows accepted for the previous text.
    invalidateFilter();
}

bool AirportCompletionModel::filterAcceptsRow(int source_row,
                                              const QModelIndex& source_parent) const {
    const QModelIndex index = sourceModel()->index(source_row, 0, source_parent);
    return completes_line(m_typed, index.data().toString());
}

} // namespace velquist::picker
