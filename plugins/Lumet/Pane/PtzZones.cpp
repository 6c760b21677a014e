/*
 * Cuts the picture above the tool bar into thirds both ways and maps a point to a PTZ zone. The
 * corner cells and the outer border give no zone.
 */
#include "plugins/Lumet/Pane/PtzZones.h"

namespace lumet {
namespace {

constexpr int kToolBarHeight = 30;
constexpr int kEdge = 10;

// Both ends are excluded, so a point exactly on x == w3 belongs to no zone.
bool Between(int low, int v, int high) { return low < v && v < high; }

}  // namespace

// Tested in this order: up, left, right, down, then the two lens halves in the middle.
PtzZone FindPtzZone(int x, int y, int clientWidth, int clientHeight) {
    const int W = clientWidth;
    const int H = clientHeight - kToolBarHeight;
    const int w3 = W / 3, w23 = 2 * W / 3, w2 = W / 2;
    const int h3 = H / 3, h23 = 2 * H / 3;
    if (Between(w3, x, w23) && Between(kEdge, y, h3))
        return {168, 3, RECT{w3, kEdge, W - w3, H - h23}};
    if (Between(kEdge, x, w3) && Between(h3, y, h23))
        return {166, 5, RECT{kEdge, h3, W - w23, H - h3}};
    if (Between(w23, x, W - kEdge) && Between(h3, y, h23))
        return {167, 6, RECT{w23, h3, W - kEdge, H - h3}};
    if (Between(w3, x, w23) && Between(h23, y, H - kEdge))
        return {165, 4, RECT{w3, h23, W - w3, H - kEdge}};
    // In a 300 by 330 client, H is 300, so the point (120, 150) lands here and is confined to
    // (100, 100)-(150, 200).
    if (Between(w3, x, w2) && Between(h3, y, h23))
        return {169, 16, RECT{w3, h3, W - w2, H - h3}};
    if (Between(w2, x, w23) && Between(h3, y, h23))
        return {170, 17, RECT{w2, h3, W - w3, H - h3}};
    return {};
}

}  // namespace lumet
