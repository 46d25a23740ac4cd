// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_view.h"
#include "chart/label_placer.h"
#include "platform/canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velquist::chart {

// The Clear chart's labels: each offered with the places it may stand in, best first, and
// placed in the order offered, each at its first place that lies on the surface and overlaps
// neither the room kept (the scale), a label placed before it, nor the aircraft. The offers are
// kept, so that the labels can be placed again for another aircraft without the drawing that
// offered them; the labels of the scale stand where they are given.
class ClearLabels {
public:
    // A label's box reaches a pixel beyond its text on every side, where its halo is drawn.
    static PixelBox box_of(int x, int y, int width, int text_height);

    ClearLabels() = default;
    ClearLabels(int width_px, int height_px, int text_height);

    // `text`, `width` pixels wide, with its text's top-left corner at one of `corners`.
    void offer(const std::string& text, int width, const std::vector<PixelPoint>& corners);
    // Room no label may take.
    void keep_free(const PixelBox& box);

    // What placing for an aircraft found: the places that fitted (on the surface, clear of
    // the room kept and of the labels placed before), in the order tried, and which of them
    // the aircraft refused (indices into `contested`). Placed again, also the boxes of every
    // pixel that the labels standing elsewhere than before (or no longer, or now) may paint,
    // where they stood and where they stand, overlapping boxes made one.
    struct Placement {
        std::vector<PixelBox> contested;
        std::vector<std::uint32_t> refused;
        std::vector<platform::PixelBox> changed;
    };
    // Places every offered label, refusing any place that overlaps one of `aircraft`. Placed
    // before, only the labels whose places reach what changed are tried again: the aircraft's
    // boxes, then and now, and the places of every label that moved (in the order offered, as
    // a label that moves frees or takes places the later ones lost or won).
    Placement place(const std::vector<PixelBox>& aircraft);

    // A label that stands where it is, drawn after the placed ones.
    void fix(int x, int y, const std::string& text, int width);

    // Every halo first, so that no label's halo covers another's text; with a region, only the
    // labels that may paint a pixel of it. The canvas is left black.
    void draw(platform::Canvas& canvas, const std::optional<platform::PixelBox>& region) const;

private:
    struct Offer {
        std::string text;
        int width = 0;
        std::uint32_t first_corner = 0;
        std::uint32_t corners = 0;
    };
    // How an offer's places fared: bit k for its k-th place that fitted, and for each of those
    // the aircraft refused.
    struct Outcome {
        std::uint8_t fitted = 0;
        std::uint8_t refused = 0;
    };
    static constexpr std::uint32_t none = UINT32_MAX;
    static constexpr std::uint32_t most_corners = 8;

    PixelBox box_at(const Offer& offer, std::uint32_t corner) const;
    platform::PixelBox painted_box(const Offer& offer, std::uint32_t corner) const;
    // Tries offer `i`'s places against the labels placed before it; the corner taken, or none.
    std::uint32_t decide(std::size_t i, const std::vector<PixelBox>& aircraft);
    bool blocked(const PixelBox& box, std::size_t before) const;
    void put(std::size_t i, std::uint32_t corner);
    // Visits the cells the box touches on the surface until `visit` returns true; whether one did.
    template <typename Visit> bool any_cell(const PixelBox& box, Visit&& visit) const;
    Placement placement() const;

    int m_width = 0;
    int m_height = 0;
    int m_text_height = 0;
    std::vector<PixelBox> m_kept_free;
    std::vector<Offer> m_offers;
    std::vector<PixelPoint> m_corners;
    // For each offer the corner it stands at (an index into m_corners), or none, its box there,
    // and how its places fared.
    std::vector<std::uint32_t> m_placed;
    std::vector<PixelBox> m_boxes; // where each placed offer stands
    std::vector<Outcome> m_outcomes;
    std::vector<PixelBox> m_aircraft;
    bool m_ever_placed = false;
    // The offers placed, by the square cells of the surface their boxes touch.
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::vector<std::uint32_t>> m_cells;
    std::vector<Offer> m_fixed; // each with its one corner
};

} // namespace velquist::chart
