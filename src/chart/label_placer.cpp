// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/label_placer.h"

#include <algorithm>

namespace velquist::chart {

namespace {

// About the size of a short label, so that most boxes touch one to four cells.
constexpr int cell_px = 64;

} // namespace

// The extra column and row hold the partial cell at the far edge: 100 pixels give 100 / 64 + 1 = 2
// columns. Even an empty surface has one cell. The sizes must be initialised before the counts
// derived from them.
LabelPlacer::LabelPlacer(int width_px, int height_px)
    : m_width(std::max(0, width_px))
    , m_height(std::max(0, height_px))
    , m_columns(m_width / cell_px + 1)
    , m_rows(m_height / cell_px + 1)
    , m_cells(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows)) {}

LabelPlacer::CellRange LabelPlacer::cells_of(const PixelBox& box) const {
    const int left = std::max(box.left, 0);
    const int top = std::max(box.top, 0);
    const int right = std::min(box.right, m_width);
    const int bottom = std::min(box.bottom, m_height);
    // The default range ends before it starts, so the callers' loops visit no cell.
    if (left >= right || top >= bottom) {
        return {};
    }
    // Right and bottom lie just outside the box, hence the - 1: a box from 60 to 128 covers
    // columns 0 and 1, not 2.
    return {left / cell_px, (right - 1) / cell_px, top / cell_px, (bottom - 1) / cell_px};
}

// A box that is empty or wholly off the surface touches no cell and so counts as free; fits adds
// the tests that refuse it.
bool LabelPlacer::free(const PixelBox& box) const {
    const CellRange range = cells_of(box);
    for (int row = range.first_row; row <= range.last_row; ++row) {
        for (int column = range.first_column; column <= range.last_column; ++column) {
            for (const std::uint32_t i :
                 m_cells[static_cast<std::size_t>(row) * m_columns + column]) {
                // Sharing a cell is not yet an overlap, so the boxes themselves are compared.
                if (m_boxes[i].overlaps(box)) {
                    return false;
                }
            }
        }
    }
    return true;
}

void LabelPlacer::reserve(const PixelBox& box) {
    const CellRange range = cells_of(box);
    if (range.last_row < range.first_row) {
        return;
    }
    const auto index = static_cast<std::uint32_t>(m_boxes.size());
    m_boxes.push_back(box);
    for (int row = range.first_row; row <= range.last_row; ++row) {
        for (int column = range.first_column; column <= range.last_column; ++column) {
            m_cells[static_cast<std::size_t>(row) * m_columns + column].push_back(index);
        }
    }
}

bool LabelPlacer::fits(const PixelBox& box) const {
    return box.left >= 0 && box.top >= 0 && box.right <= m_width && box.bottom <= m_height &&
           box.left < box.right && box.top < box.bottom && free(box);
}

bool LabelPlacer::place(const PixelBox& box) {
    if (!fits(box)) {
        return false;
    }
    reserve(box);
    return true;
}

} // namespace velquist::chart
