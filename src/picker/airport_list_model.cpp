// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/airport_list_model.h"

#include "airportdb/airport_lookup.h"
#include "platform/qt_text.h"

#include <algorithm>

namespace velquist::picker {

// Keeps each airport line twice, as exact bytes for matching and as a QString for display, and
// filters the lines for completion. The two vectors are filled together inside one model reset, so
// a row number means the same line in both. Views read the QStrings, while find_line and the
// completion filter compare bytes.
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
    const auto it = std::ranges::find(m_lines, text);
    return it == m_lines.end() ? -1 : static_cast<int>(it - m_lines.begin());
}

int AirportListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant AirportListModel::data(const QModelIndex& index, int role) const {
    // QCompleter reads EditRole by default, so both roles return the line.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return m_shown[static_cast<std::size_t>(index.row())];
}

void AirportCompletionModel::set_typed(const QString& typed) {
    // A character Windows-1252 lacks is in no line.
    m_typed = platform::from_qstring_exactly(typed);
    // Rows are tested against m_typed, so it must be set first.
    invalidateFilter();
}

bool AirportCompletionModel::filterAcceptsRow(int source_row,
                                              const QModelIndex& source_parent) const {
    const auto* lines = qobject_cast<const AirportListModel*>(sourceModel());
    // Without a typed value, no row is accepted.
    return m_typed && lines != nullptr && !source_parent.isValid() &&
           airportdb::completes_line(*m_typed, lines->line(source_row));
}

} // namespace velquist::picker
