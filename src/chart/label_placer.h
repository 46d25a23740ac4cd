// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace velquist::chart {

// A box in surface pixels, left and top inside, right and bottom just outside.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool overlaps(const PixelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool operator==(const PixelBox&) const = default;
};

// Keeps the boxes of the labels placed so far on a surface and refuses any new one that would
// overlap one of them or leave the surface. Boxes are filed in a grid of square cells, so a test
// looks only at the boxes that share a cell with the new one: a frame of thousands of labels
// costs a few thousand small look-ups, not every pair.
class LabelPlacer {
public:
    LabelPlacer(int width_px, int height_px);

    // Takes the box when it is wholly on the surface and overlaps no box taken; true then.
    bool place(const PixelBox& box);
    // Whether place would take the box, without taking it.
    bool fits(const PixelBox& box) const;
    // Takes the box whatever it overlaps, as far as it lies on the surface: room kept for
    // something drawn without a label's test (the aircraft symbol, the scale).
    void reserve(const PixelBox& box);
    bool free(const PixelBox& box) const;

private:
    struct CellRange {
        int first_column = 0;
        int last_column = -1;
        int first_row = 0;
        int last_row = -1;
    };
    CellRange cells_of(const PixelBox& box) const;

    int m_width = 0;
    int m_height = 0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<PixelBox> m_boxes;
    std::vector<std::vector<std::uint32_t>> m_cells; // indices into m_boxes, row by row
};

} // namespace velquist::chart
