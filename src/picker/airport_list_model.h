// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::picker {

// The picker's list: one line per database record in file order, icao + " - " + name. The lines
// keep their exact Windows-1252 bytes, because those are what "GET AIRPORT" matches.
class AirportListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every line in one reset, so tens of thousands of lines cost one view update.
    void set_lines(std::vector<std::string> lines);

    const std::string& line(int row) const { return m_lines[static_cast<std::size_t>(row)]; }
    // The first row holding exactly this text, or -1.
    int find_line(std::string_view text) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::string> m_lines;
    std::vector<QString> m_shown;
};

// The lines that the text typed into the drop-down completes (airportdb::completes_line), for its
// completion popup; its source is an AirportListModel.
class AirportCompletionModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void set_typed(const QString& typed);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    std::optional<std::string> m_typed;
};

} // namespace velquist::picker
