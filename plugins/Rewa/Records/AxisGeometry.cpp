#include "plugins/Rewa/Records/AxisGeometry.h"

#include <algorithm>

#include "plugins/Rewa/Axis/TimeAxisManager.h"

namespace rewa {
namespace {

constexpr int kAreaInset = 5;
constexpr int kAreaRightReach = 20;

float OffsetPixels(const TimeAxisManager& axis, uint32_t t) {
    const int64_t offset = static_cast<int64_t>(t) - static_cast<int64_t>(axis.GetStartTime());
    return offset > 0 ? axis.SecondsToPixels(offset) : 0.0f;
}

}  // namespace

TimeAxisManager& PageAxis() { return *TimeAxisManager::GetInstance(); }

CRect SliderTimeArea(const CRect& c, int leftMargin, int rightMargin) {
    return CRect(c.left + leftMargin, c.top + kAreaInset, c.right - rightMargin + kAreaRightReach,
                 c.bottom - kAreaInset);
}

bool SegmentRect(const TimeAxisManager& axis, uint32_t start, uint32_t end, const CRect& area,
                 CRect* out) {
    const float width = static_cast<float>(area.Width());
    const float x1 = OffsetPixels(axis, start);
    const float x2 = OffsetPixels(axis, end);
    if (x1 > width || x2 <= 0.0f) return false;
    const long left = x1 > 0.0f ? area.left + static_cast<long>(x1) : area.left;
    long right;
    if (x2 > width) {
        right = area.right;
    } else if (x2 == x1) {
        right = left + 1;
    } else {
        right = area.left + static_cast<long>(x2);
    }
    if (right - left <= 0) return false;
    *out = CRect(left, area.top, right, area.bottom);
    return true;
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
