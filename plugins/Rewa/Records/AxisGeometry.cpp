#include "plugins/Rewa/Records/AxisGeometry.h"

#include <algorithm>

#include "plugins/Rewa/Axis/TimeAxisManager.h"

namespace rewa {
namespace {

constexpr int kAreaInset = 5;
constexpr int kAreaRightReach = 20;

}  // namespace

CRect SliderTimeArea(const CRect& c, int leftMargin, int rightMargin) {
    return CRect(c.left + leftMargin, c.top + kAreaInset, c.right - rightMargin + kAreaRightReach,
                 c.bottom - kAreaInset);
}

std::vector<ScaleTick> ScaleTicks(const TimeAxisManager& axis, const CRect& client, int margin) {
    std::vector<ScaleTick> ticks;
    const float w = axis.GetTickWidth();
    const uint32_t T = static_cast<uint32_t>(axis.GetSecondsPerTick());
    if (!(w >= 1.0f) || T == 0) return ticks;
    const uint32_t s = axis.GetStartTime();
    const uint32_t r = s % T;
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
    const int left = std::max(static_cast<int>(client.left),
                              std::min(x - static_cast<int>(size.cx) / 2,
                                       static_cast<int>(client.right - size.cx)));
    return CRect(left, top, left + size.cx, top + size.cy);
}

std::vector<CRect> ScaleLabelBoxes(const std::vector<ScaleTick>& ticks, CSize size, int top,
                                   const CRect& client, const CRect& keepClear) {
    std::vector<CRect> boxes;
    long lastRight = client.left - 1;
    const auto overlaps = [](const CRect& a, const CRect& b) {
        return !b.IsRectEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
               b.top < a.bottom;
    };
    for (const ScaleTick& tick : ticks) {
        CRect box = ScaleTextBox(tick.x, size, top, client);
        if (box.left <= lastRight || overlaps(box, keepClear)) {
            box.SetRectEmpty();
        } else {
            lastRight = box.right;
        }
        boxes.push_back(box);
    }
    return boxes;
}

}  // namespace rewa
