// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/clear_labels.h"

#include "chart/bounds_canvas.h"
#include "chart/clear_renderer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velquist::chart {

namespace {

bool meets(const platform::PixelBox& a, const platform::PixelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Boxes that overlap become one, so that no pixel is painted twice.
std::vector<platform::PixelBox> merged(std::vector<platform::PixelBox> boxes) {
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

PixelBox ClearLabels::box_of(int x, int y, int width, int text_height) {
    return {x - 1, y - 1, x + width + 1, y + text_height + 1};
}

ClearLabels::ClearLabels(int width_px, int height_px, int text_height)
    : m_width(width_px)
    , m_height(height_px)
    , m_text_height(text_height) {}

void ClearLabels::offer(const std::string& text, int width,
                        const std::vector<PixelPoint>& corners) {
    m_offers.push_back({text, width, static_cast<std::uint32_t>(m_corners.size()),
                        static_cast<std::uint32_t>(corners.size())});
    m_corners.insert(m_corners.end(), corners.begin(), corners.end());
}

void ClearLabels::keep_free(const PixelBox& box) {
    m_kept_free.push_back(box);
}

ClearLabels::Placement ClearLabels::place(const std::vector<PixelBox>& aircraft) {
    LabelPlacer placer(m_width, m_height);
    for (const PixelBox& box : m_kept_free) {
        placer.reserve(box);
    }
    Placement placement;
    std::vector<std::uint32_t> before = std::move(m_placed);
    m_placed.assign(m_offers.size(), none);
    for (std::size_t i = 0; i < m_offers.size(); ++i) {
        const Offer& offer = m_offers[i];
        for (std::uint32_t c = offer.first_corner; c < offer.first_corner + offer.corners; ++c) {
            const PixelBox box = box_of(m_corners[c].x, m_corners[c].y, offer.width, m_text_height);
            if (!placer.fits(box)) {
                continue;
            }
            const bool refused = std::any_of(aircraft.begin(), aircraft.end(),
                                             [&box](const PixelBox& a) { return a.overlaps(box); });
            if (refused) {
                placement.refused.push_back(static_cast<std::uint32_t>(placement.contested.size()));
            } else {
                placer.reserve(box);
            }
            placement.contested.push_back(box);
            if (!refused) {
                m_placed[i] = c;
                break;
            }
        }
    }
    if (before.size() == m_placed.size()) {
        placement.changed = changed_since(before);
    }
    return placement;
}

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
    auto each = [&](auto&& draw_at) {
        auto one = [&](const Offer& offer, std::uint32_t corner) {
            if (!region || meets(painted_box(offer, corner), *region)) {
                draw_at(m_corners[corner], offer.text);
            }
        };
        for (std::size_t i = 0; i < m_offers.size(); ++i) {
            if (m_placed[i] != none) {
                one(m_offers[i], m_placed[i]);
            }
        }
        for (const Offer& fixed : m_fixed) {
            one(fixed, fixed.first_corner);
        }
    };
    canvas.set_line_colour(clear_label_halo);
    each([&canvas](PixelPoint at, const std::string& text) {
        for (const auto& [dx, dy] : halo_offsets) {
            canvas.draw_text(at.x + dx, at.y + dy, text);
        }
    });
    canvas.set_line_colour(platform::black);
    each([&canvas](PixelPoint at, const std::string& text) { canvas.draw_text(at.x, at.y, text); });
}

std::vector<platform::PixelBox>
ClearLabels::changed_since(const std::vector<std::uint32_t>& before) const {
    std::vector<platform::PixelBox> boxes;
    for (std::size_t i = 0; i < m_offers.size(); ++i) {
        if (m_placed[i] == before[i]) {
            continue;
        }
        if (before[i] != none) {
            boxes.push_back(painted_box(m_offers[i], before[i]));
        }
        if (m_placed[i] != none) {
            boxes.push_back(painted_box(m_offers[i], m_placed[i]));
        }
    }
    return merged(std::move(boxes));
}

} // namespace velquist::chart
