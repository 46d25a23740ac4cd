// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/clear_labels.h"

#include "chart/bounds_canvas.h"
#include "chart/clear_renderer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velquist::chart {

namespace {

// About the size of a short label, so that most boxes touch one to four cells.
constexpr int cell_px = 64;

// Right and bottom are exclusive: a box ending at x = 10 does not meet one starting there.
bool meets(const platform::PixelBox& a, const platform::PixelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool meets_any(const std::vector<PixelBox>& boxes, const PixelBox& box) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&box](const PixelBox& other) { return other.overlaps(box); });
}

// Boxes that overlap become one, so that no pixel is painted twice.
std::vector<platform::PixelBox> merged(std::vector<platform::PixelBox> boxes) {
    // A merge starts the search again, since the grown box may reach one already passed over:
    // 0..10 misses 20..30, but once joined with 5..25 it meets it. Each merge removes a box, so
    // the loop ends.
    for (bool merging = true; merging;) {
        merging = false;
        for (std::size_t i = 0; i < boxes.size() && !merging; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (meets(boxes[i], boxes[j])) {
                    boxes[i] = {std::min(boxes[i].left, boxes[j].left),
                                std::min(boxes[i].top, boxes[j].top),
                                std::max(boxes[i].right, boxes[j].right),
                                std::max(boxes[i].bottom, boxes[j].bottom)};
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merging = true;
                    break;
                }
            }
        }
    }
    return boxes;
}

constexpr std::array<std::pair<int, int>, 8> halo_offsets{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

} // namespace

// The margin of one pixel on each side holds the halo: a text 40 wide and 12 high at (10, 20) gets
// the box 9, 19, 51, 33.
PixelBox ClearLabels::box_of(int x, int y, int width, int text_height) {
    return {x - 1, y - 1, x + width + 1, y + text_height + 1};
}

// The extra column and row cover the part cell at the far edge (a width of 100 needs two columns)
// and leave one cell even for an empty surface.
ClearLabels::ClearLabels(int width_px, int height_px, int text_height)
    : m_width(std::max(0, width_px))
    , m_height(std::max(0, height_px))
    , m_text_height(text_height)
    , m_columns(m_width / cell_px + 1)
    , m_rows(m_height / cell_px + 1)
    , m_cells(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows)) {}

// The order of the calls is the priority among labels, and the order of the corners is the
// preference within one. Offers belong before the first place(), which sizes the per-offer vectors
// once.
void ClearLabels::offer(const std::string& text, int width,
                        const std::vector<PixelPoint>& corners) {
    // An outcome has a bit for each place.
    const std::size_t kept = std::min<std::size_t>(corners.size(), most_corners);
    // The offer records where its corners will start in the shared vector, so this comes before
    // they are appended.
    m_offers.push_back({text, width, static_cast<std::uint32_t>(m_corners.size()),
                        static_cast<std::uint32_t>(kept)});
    m_corners.insert(m_corners.end(), corners.begin(),
                     corners.begin() + static_cast<std::ptrdiff_t>(kept));
}

// These boxes block labels whatever their priority. They belong before the first place() too:
// later calls look again only at labels near a change, and a new box here does not count as one.
void ClearLabels::keep_free(const PixelBox& box) {
    m_kept_free.push_back(box);
}

// The corner is an index into the shared m_corners, not a position within the offer.
PixelBox ClearLabels::box_at(const Offer& offer, std::uint32_t corner) const {
    return box_of(m_corners[corner].x, m_corners[corner].y, offer.width, m_text_height);
}

// Visits the grid cells under the part of the box that lies on the surface, until a visit returns
// true. A visitor that must reach all of them therefore returns false.
template <typename Visit> bool ClearLabels::any_cell(const PixelBox& box, Visit&& visit) const {
    const int left = std::max(box.left, 0);
    const int top = std::max(box.top, 0);
    const int right = std::min(box.right, m_width);
    const int bottom = std::min(box.bottom, m_height);
    if (left >= right || top >= bottom) {
        return false;
    }
    // The right and bottom edges are exclusive, hence the -1: a box from 60 to 128 covers columns
    // 0 and 1, not 2.
    for (int row = top / cell_px; row <= (bottom - 1) / cell_px; ++row) {
        for (int column = left / cell_px; column <= (right - 1) / cell_px; ++column) {
            if (visit(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                      static_cast<std::size_t>(column))) {
                return true;
            }
        }
    }
    return false;
}

// Labels offered after `before` may stand in the cells too: they have not been tried yet.
bool ClearLabels::blocked(const PixelBox& box, std::size_t before) const {
    if (meets_any(m_kept_free, box)) {
        return true;
    }
    return any_cell(box, [&](std::size_t cell) {
        return std::any_of(m_cells[cell].begin(), m_cells[cell].end(),
                           [&](std::uint32_t j) { return j < before && m_boxes[j].overlaps(box); });
    });
}

// Takes the first place that is on the surface, not blocked and clear of the aircraft. If the
// first of three places is blocked, the second lies under the aircraft and the third is free,
// fitted is 110 in binary, refused is 010 and the third is taken. Places after the taken one are
// not tried and leave no bits.
std::uint32_t ClearLabels::decide(std::size_t i, const std::vector<PixelBox>& aircraft) {
    const Offer& offer = m_offers[i];
    Outcome outcome;
    std::uint32_t taken = none;
    for (std::uint32_t k = 0; k < offer.corners && taken == none; ++k) {
        const PixelBox box = box_at(offer, offer.first_corner + k);
        const bool on_surface = box.left >= 0 && box.top >= 0 && box.right <= m_width &&
                                box.bottom <= m_height && box.left < box.right &&
                                box.top < box.bottom;
        if (!on_surface || blocked(box, i)) {
            continue;
        }
        outcome.fitted |= static_cast<std::uint8_t>(1U << k);
        if (meets_any(aircraft, box)) {
            outcome.refused |= static_cast<std::uint8_t>(1U << k);
        } else {
            taken = offer.first_corner + k;
        }
    }
    m_outcomes[i] = outcome;
    return taken;
}

// Moves offer `i` from where it stands (if anywhere) to `corner` (none: nowhere).
void ClearLabels::put(std::size_t i, std::uint32_t corner) {
    const auto index = static_cast<std::uint32_t>(i);
    // The old cells are found from m_placed, so the label must leave them before m_placed changes.
    if (m_placed[i] != none) {
        any_cell(box_at(m_offers[i], m_placed[i]), [&](std::size_t cell) {
            std::vector<std::uint32_t>& in_cell = m_cells[cell];
            in_cell.erase(std::find(in_cell.begin(), in_cell.end(), index));
            return false;
        });
    }
    m_placed[i] = corner;
    if (corner != none) {
        m_boxes[i] = box_at(m_offers[i], corner);
        any_cell(m_boxes[i], [&](std::size_t cell) {
            m_cells[cell].push_back(index);
            return false;
        });
    }
}

// The first call decides all offers; later ones decide again only those within reach of a change,
// and report in `changed` the areas to paint again. On the first call `changed` stays empty.
ClearLabels::Placement ClearLabels::place(const std::vector<PixelBox>& aircraft) {
    if (!m_ever_placed) {
        m_ever_placed = true;
        m_placed.assign(m_offers.size(), none);
        m_boxes.resize(m_offers.size());
        m_outcomes.assign(m_offers.size(), Outcome{});
        for (std::size_t i = 0; i < m_offers.size(); ++i) {
            put(i, decide(i, aircraft));
        }
        m_aircraft = aircraft;
        return placement();
    }
    // Only a label with a place that meets what changed can decide otherwise than before: the
    // places before it that it could overlap are taken as they were, and the aircraft refuses
    // it the same places.
    std::vector<PixelBox> changed = m_aircraft;
    // The aircraft's old boxes count as well, since a label it pushed aside may now return to a
    // better place.
    changed.insert(changed.end(), aircraft.begin(), aircraft.end());
    std::vector<platform::PixelBox> repaint;
    for (std::size_t i = 0; i < m_offers.size(); ++i) {
        const Offer& offer = m_offers[i];
        bool reached = false;
        // All places are tested, not just the current one, because a preferred place may have
        // become free.
        for (std::uint32_t c = offer.first_corner; c < offer.first_corner + offer.corners; ++c) {
            reached = reached || meets_any(changed, box_at(offer, c));
        }
        if (!reached) {
            continue;
        }
        const std::uint32_t was = m_placed[i];
        // This also refreshes the outcome, which can change even when the label stays where it is.
        const std::uint32_t now = decide(i, aircraft);
        if (now == was) {
            continue;
        }
        for (const std::uint32_t corner : {was, now}) {
            if (corner != none) {
                // Both the freed and the newly taken box can affect later offers, which this same
                // pass still reaches. Earlier offers need no second look, as they ignore labels
                // after them.
                changed.push_back(box_at(offer, corner));
                repaint.push_back(painted_box(offer, corner));
            }
        }
        put(i, now);
    }
    m_aircraft = aircraft;
    Placement result = placement();
    result.changed = merged(std::move(repaint));
    return result;
}

ClearLabels::Placement ClearLabels::placement() const {
    Placement result;
    for (std::size_t i = 0; i < m_offers.size(); ++i) {
        const Offer& offer = m_offers[i];
        const Outcome outcome = m_outcomes[i];
        for (std::uint32_t k = 0; k < offer.corners; ++k) {
            if ((outcome.fitted >> k & 1U) == 0) {
                continue;
            }
            // The index is noted before the box is appended, so size() is the position the box is
            // about to get. With fitted 110 and refused 010 for the first offer, two boxes are
            // listed and refused holds 0.
            if ((outcome.refused >> k & 1U) != 0) {
                result.refused.push_back(static_cast<std::uint32_t>(result.contested.size()));
            }
            result.contested.push_back(box_at(offer, offer.first_corner + k));
        }
    }
    return result;
}

// A fixed text has one place and is drawn there regardless of the aircraft. It does not block
// offered labels; keep_free() does that.
void ClearLabels::fix(int x, int y, const std::string& text, int width) {
    m_fixed.push_back({text, width, static_cast<std::uint32_t>(m_corners.size()), 1});
    m_corners.push_back({x, y});
}

platform::PixelBox ClearLabels::painted_box(const Offer& offer, std::uint32_t corner) const {
    // The halo is the text drawn a pixel off in every direction.
    const PixelPoint at = m_corners[corner];
    const platform::PixelBox up_left = text_bounds(at.x - 1, at.y - 1, offer.width, m_text_height);
    const platform::PixelBox down_right =
        text_bounds(at.x + 1, at.y + 1, offer.width, m_text_height);
    return {up_left.left, up_left.top, down_right.right, down_right.bottom};
}

void ClearLabels::draw(platform::Canvas& canvas,
                       const std::optional<platform::PixelBox>& region) const {
    std::vector<std::pair<PixelPoint, const std::string*>> drawn;
    auto add = [&](const Offer& offer, std::uint32_t corner) {
        // A label that touches the region is drawn whole, not cut at its edge.
        if (!region || meets(painted_box(offer, corner), *region)) {
            drawn.emplace_back(m_corners[corner], &offer.text);
        }
    };
    // Before the first place() m_placed is empty, so only the fixed texts are drawn.
    for (std::size_t i = 0; i < m_placed.size(); ++i) {
        if (m_placed[i] != none) {
            add(m_offers[i], m_placed[i]);
        }
    }
    for (const Offer& fixed : m_fixed) {
        add(fixed, fixed.first_corner);
    }
    // All halos go down before any black text, or the halo of one label could cover the letters of
    // its neighbour.
    canvas.set_line_colour(clear_label_halo);
    for (const auto& [at, text] : drawn) {
        for (const auto& [dx, dy] : halo_offsets) {
            canvas.draw_text(at.x + dx, at.y + dy, *text);
        }
    }
    canvas.set_line_colour(platform::black);
    for (const auto& [at, text] : drawn) {
        canvas.draw_text(at.x, at.y, *text);
    }
}

} // namespace velquist::chart
