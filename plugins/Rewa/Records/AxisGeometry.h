#pragma once
// Where the record bars put things on the time axis: the part of a segment inside a slider's
// time area, and the ticks of the scale. Plain functions of the axis and a rectangle.
#include <cstdint>
#include <vector>

#include "Platform/Ui/Geometry.h"

class TimeAxisManager;

namespace rewa {

// The one time axis the page and its record bars share.
TimeAxisManager& PageAxis();

// A slider's time area: its client with the margins taken off the sides and 5 pixels off the
// top and bottom; the right edge reaches 20 pixels past the last tick.
CRect SliderTimeArea(const CRect& client, int leftMargin, int rightMargin);

// The rectangle a segment fills, false when none of it lies in the area. A segment starting
// before the axis start is drawn from the left edge; one mapping to a single pixel is 1 wide.
bool SegmentRect(const TimeAxisManager& axis, uint32_t start, uint32_t end, const CRect& area,
                 CRect* out);

struct ScaleTick {
    int x;
    uint32_t time;
};
// Ticks on whole multiples of the seconds per tick, from the scale's margin to its right edge
// less the margin. None while a tick is narrower than a pixel: the loop would not advance.
std::vector<ScaleTick> ScaleTicks(const TimeAxisManager& axis, const CRect& client, int margin);

// A text box of `size` with its top at `top`, centred on x and kept inside the client.
CRect ScaleTextBox(int x, CSize size, int top, const CRect& client);
// The boxes of the tick labels, one per tick: a label that would overlap the one drawn before
// it or `keepClear` (the centre's date) gets an empty box and is left out.
std::vector<CRect> ScaleLabelBoxes(const std::vector<ScaleTick>& ticks, CSize size, int top,
                                   const CRect& client, const CRect& keepClear);

}  // namespace rewa
