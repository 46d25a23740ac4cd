// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace velquist::testing {

// A Canvas that keeps every primitive with the line colour and width it was drawn in.
class RecordingCanvas final : public platform::Canvas {
public:
    // Clear and Clip are recorded among the drawing calls, so their order relative to the drawing
    // can be checked too.
    enum class Kind { Clear, Line, Ellipse, Rectangle, Text, Clip };

    // Coordinates a primitive does not use stay 0: text has only x1 and y1, while boxes hold left,
    // top, right and bottom in that order.
    struct Op {
        Kind kind = Kind::Clear;
        platform::Rgb colour;
        int width = 0;
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        std::optional<platform::Rgb> fill;
        std::string text;

        // Compares every field, colour and width included, so two whole recordings can be compared
        // with ==.
        bool operator==(const Op&) const = default;
    };

    // Adds an entry and keeps the earlier ones; a test that wants a fresh recording empties ops
    // itself.
    void clear() override { record(op(Kind::Clear)); }
    // The setters record nothing themselves; the new value shows up in the operations that follow.
    void set_line_colour(platform::Rgb colour) override { m_colour = colour; }
    void set_line_width(int width_px) override { m_width = width_px; }
    void draw_line(int x1, int y1, int x2, int y2) override {
        record(op(Kind::Line, x1, y1, x2, y2));
    }
    void draw_ellipse(int left, int top, int right, int bottom,
                      std::optional<platform::Rgb> fill) override {
        Op ellipse = op(Kind::Ellipse, left, top, right, bottom);
        ellipse.fill = fill;
        record(std::move(ellipse));
    }
    void draw_rectangle(int left, int top, int right, int bottom) override {
        record(op(Kind::Rectangle, left, top, right, bottom));
    }
    void draw_text(int x, int y, std::string_view cp1252) override {
        Op text = op(Kind::Text, x, y);
        // Copied, because the view may refer to text that is gone by the time a test reads the
        // recording.
        text.text = std::string(cp1252);
        record(std::move(text));
    }
    // Fixed metrics make layouts independent of the installed fonts: 13 high and 7 per byte, so
    // "Gate" is 28 wide.
    int text_height() const override { return 13; }
    int text_width(std::string_view cp1252) const override {
        return 7 * static_cast<int>(cp1252.size());
    }
    // Recorded as a rectangle of its own kind; a clip taken off as one with all zeroes.
    void set_clip(std::optional<platform::PixelBox> box) override {
        const platform::PixelBox b = box.value_or(platform::PixelBox{});
        record(op(Kind::Clip, b.left, b.top, b.right, b.bottom));
    }

    // Returns copies in drawing order, which later drawing does not change.
    std::vector<Op> of_kind(Kind kind) const {
        std::vector<Op> found;
        for (const Op& op : ops) {
            if (op.kind == kind) {
                found.push_back(op);
            }
        }
        return found;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> found;
        for (const Op& op : of_kind(Kind::Text)) {
            found.push_back(op.text);
        }
        return found;
    }

    // The state now in force, which can differ from that of the last recorded operation.
    platform::Rgb colour() const { return m_colour; }
    int width() const { return m_width; }

    std::vector<Op> ops;

private:
    // Stamps the colour and width of this moment into the entry, so setting them later does not
    // alter what is already recorded.
    Op op(Kind kind, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0) const {
        Op made;
        made.kind = kind;
        made.colour = m_colour;
        made.width = m_width;
        made.x1 = x1;
        made.y1 = y1;
        made.x2 = x2;
        made.y2 = y2;
        return made;
    }
    void record(Op made) { ops.push_back(std::move(made)); }

    platform::Rgb m_colour{};
    int m_width = 0;
};

} // namespace velquist::testing
