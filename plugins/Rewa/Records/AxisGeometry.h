#pragma once
// Where the record bars put things on the time axis: the part of a segment inside a slider's
// time area, and the ticks and texts of the scale. Plain functions of the axis and a
// rectangle, and the axis's mapping read once for a row of segments.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Platform/Ui/Geometry.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"

namespace rewa {

// The one time axis the page and its record bars share.
TimeAxisManager& PageAxis();

// A slider's time area: its client with the margins taken off the sides and 5 pixels off the
// top and bottom; the right edge reaches 20 pixels past the last tick.
CRect SliderTimeArea(const CRect& client, int leftMargin, int rightMargin);

// The axis's times to pixels, read once for a row of segments: the arithmetic of
// TimeAxisManager::SecondsToPixels, without a call and a look at the axis per segment.
class AxisPixels {
public:
    explicit AxisPixels(const TimeAxisManager& axis)
        : start_(axis.GetStartTime()),
          perSecond_(axis.GetSecondsPerTick() < 1
                         ? 0.0f
                         : axis.GetTickWidth() / axis.GetSecondsPerTick()) {}
    // Pixels from the area's left edge; a time at or before the axis start is at 0.
    float Offset(uint32_t t) const {
        const int64_t offset = static_cast<int64_t>(t) - static_cast<int64_t>(start_);
        return offset > 0 ? static_cast<float>(static_cast<double>(offset) * perSecond_) : 0.0f;
    }
    // The rectangle a segment fills, false when none of it lies in the area. A segment
    // starting before the axis start is drawn from the left edge; one within a single pixel
    // is 1 wide, so that no segment is lost for being short.
    bool SegmentRect(uint32_t start, uint32_t end, const CRect& area, CRect* out) const {
        const float width = static_cast<float>(area.Width());
        const float x1 = Offset(start);
        const float x2 = Offset(end);
        if (x1 > width || x2 <= 0.0f || x2 < x1) return false;
        const long left = x1 > 0.0f ? area.left + static_cast<long>(x1) : area.left;
        const long right =
            x2 > width ? area.right : std::max(area.left + static_cast<long>(x2), left + 1);
        if (right - left <= 0) return false;
        *out = CRect(left, area.top, right, area.bottom);
        return true;
    }

private:
    uint32_t start_;
    float perSecond_;
};

inline bool SegmentRect(const TimeAxisManager& axis, uint32_t start, uint32_t end,
                        const CRect& area, CRect* out) {
    return AxisPixels(axis).SegmentRect(start, end, area, out);
}

struct ScaleTick {
    int x;
    uint32_t time;
};
// Ticks on whole multiples of the seconds per tick, from the scale's margin to its right edge
// less the margin. None while a tick is narrower than a pixel: the loop would not advance.
std::vector<ScaleTick> ScaleTicks(const TimeAxisManager& axis, const CRect& client, int margin);

// Texts on the scale keep this many pixels from each other and from the scale's ends.
constexpr int kScaleTextGap = 4;

// A text box of `size` with its top at `top`, centred on x and kept inside the client, the
// gap from either end.
CRect ScaleTextBox(int x, CSize size, int top, const CRect& client);
// The hover time's box: centred on x in the labels' row and inside the client, moved beside
// the centre's date when it would come near it, to the side x lies on.
CRect ScaleHoverBox(int x, CSize size, int top, const CRect& client, const CRect& date);
// The boxes of the tick labels, one per tick: a label that would come near the one drawn
// before it or any of `keepClear` (the centre's date, the hover time) gets an empty box and
// is left out.
std::vector<CRect> ScaleLabelBoxes(const std::vector<ScaleTick>& ticks, CSize size, int top,
                                   const CRect& client, const std::vector<CRect>& keepClear);

}  // namespace rewa
