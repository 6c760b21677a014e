/*
 * Works out where ticks, labels and the hover time go on the scale, and which part of a slider
 * shows time. ScaleTicks turns the axis state into pixel positions, and the box functions place
 * texts around such positions. ScaleTextsNear is their common test for crowding, so the hover box
 * and the labels keep the same gap.
 */
#include "plugins/Rewa/Records/AxisGeometry.h"

#include <algorithm>

#include "plugins/Rewa/Axis/TimeAxisManager.h"

namespace rewa {
namespace {

constexpr int kAreaInset = 5;
constexpr int kAreaRightReach = 20;

// Whether two boxes come within the gap of each other; an empty box is nowhere.
bool ScaleTextsNear(const CRect& a, const CRect& b) {
    return !a.IsRectEmpty() && !b.IsRectEmpty() && a.left < b.right + kScaleTextGap &&
           b.left < a.right + kScaleTextGap && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

TimeAxisManager& PageAxis() { return *TimeAxisManager::GetInstance(); }

CRect SliderTimeArea(const CRect& c, int leftMargin, int rightMargin) {
    return CRect(c.left + leftMargin, c.top + kAreaInset, c.right - rightMargin + kAreaRightReach,
                 c.bottom - kAreaInset);
}

std::vector<ScaleTick> ScaleTicks(const TimeAxisManager& axis, const CRect& client, int margin) {
    std::vector<ScaleTick> ticks;
    const float w = axis.GetTickWidth();
    const uint32_t T = static_cast<uint32_t>(axis.GetSecondsPerTick());
    // Written as a negation so that a NaN width is refused as well. From 1.0 upwards the truncated
    // step below still moves x on by at least a pixel, which ends the loop.
    if (!(w >= 1.0f) || T == 0) return ticks;
    const uint32_t s = axis.GetStartTime();
    const uint32_t r = s % T;
    // Rounds the start up to a multiple of T: with s = 1000 and T = 300, r is 100 and the first
    // tick is at 1200.
    uint32_t t = r == 0 ? s : s + (T - r);
    float x = static_cast<float>(static_cast<int>(margin + axis.SecondsToPixels(t - s)));
    while (x <= client.right - margin) {
        ticks.push_back(ScaleTick{static_cast<int>(x), t});
        x = static_cast<float>(static_cast<int>(x + w));
        t += T;
    }
    return ticks;
}

CRect ScaleTextBox(int x, CSize size, int top, const CRect& client) {
    // In a client from 0 to 200, a 40-wide text at x = 195 would start at 175 but is held at 156,
    // ending 4 pixels from the edge. The outer max lets the left end win when the text is too wide
    // for both.
    const int left = std::max(static_cast<int>(client.left) + kScaleTextGap,
                              std::min(x - static_cast<int>(size.cx) / 2,
                                       static_cast<int>(client.right - size.cx) - kScaleTextGap));
    return CRect(left, top, left + size.cx, top + size.cy);
}

CRect ScaleHoverBox(int x, CSize size, int top, const CRect& client, const CRect& date) {
    const CRect box = ScaleTextBox(x, size, top, client);
    if (!ScaleTextsNear(box, date)) return box;
    const CRect before(date.left - kScaleTextGap - size.cx, top, date.left - kScaleTextGap,
                       top + size.cy);
    const CRect after(date.right + kScaleTextGap, top, date.right + kScaleTextGap + size.cx,
                      top + size.cy);
    const bool beforeFits = before.left >= client.left;
    const bool afterFits = after.right <= client.right;
    // Left of the date is taken when x lies left of its centre, or when the right side has no
    // room. If neither side fits, the centred box is returned although it comes near the date.
    if (beforeFits && (x < date.CenterPoint().x || !afterFits)) return before;
    return afterFits ? after : box;
}

std::vector<CRect> ScaleLabelBoxes(const std::vector<ScaleTick>& ticks, CSize size, int top,
                                   const CRect& client, const std::vector<CRect>& keepClear) {
    std::vector<CRect> boxes;
    CRect last;
    for (const ScaleTick& tick : ticks) {
        CRect box = ScaleTextBox(tick.x, size, top, client);
        const bool near =
            ScaleTextsNear(box, last) ||
            std::any_of(keepClear.begin(), keepClear.end(),
                        [&](const CRect& clear) { return ScaleTextsNear(box, clear); });
        if (near) {
            // An empty box keeps the result in step with the ticks by index. `last` is left alone,
            // so the next label is measured against the last one kept.
            box.SetRectEmpty();
        } else {
            last = box;
        }
        boxes.push_back(box);
    }
    return boxes;
}

}  // namespace rewa
