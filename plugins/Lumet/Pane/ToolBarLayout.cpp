#include "plugins/Lumet/Pane/ToolBarLayout.h"

#include <algorithm>

namespace lumet {

ToolBarPlaces PlaceToolBar(const RECT& client, int slotCount) {
    ToolBarPlaces p;
    const int y = static_cast<int>(client.bottom) - 25;
    const int right = static_cast<int>(client.right);
    if (right - client.left >= kToolBarFullWidth) {
        for (int k = 1; k <= slotCount; ++k)
            p.buttons.push_back(POINT{right - 30 - kToolButtonStep * (slotCount - k), y});
        return p;
    }
    // From the left while the next button, a gap of one pixel and the overflow button fit;
    // the check follows the last slot too, so a narrow bar always shows the overflow button.
    int x = static_cast<int>(client.left) + 5;
    for (int k = 0; k < slotCount; ++k) {
        p.buttons.push_back(POINT{x, y});
        const int next = x + kToolButtonStep;
        if (next + kToolButtonWidth + 1 + kOverflowButtonWidth > right) {
            p.overflowShown = true;
            // Centred in what is left, but never past the right edge (a bar under 42 pixels).
            const int centred = next + (right - next - kOverflowButtonWidth) / 2;
            p.overflow = POINT{std::min(centred, right - kOverflowButtonWidth), y};
            return p;
        }
        x = next;
    }
    return p;
}

}  // namespace lumet
