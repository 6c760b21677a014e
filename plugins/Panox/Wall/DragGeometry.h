#pragma once
// The movable screen frame's geometry as plain functions: the nine cursor zones of an active
// frame, the drag mode a zone's cursor stands for, the rectangle the pointer is held in while
// a drag runs, one drag step, and the snapping of a released frame to the wall's cells and the
// other screens' edges within 5 pixels.
#include <vector>

#include "Platform/Ui/WinDef.h"

namespace panox {

constexpr int kDragBand = 5;  // the edge bands and the snapping reach
constexpr int kMinScreenWidth = 30;
constexpr int kMinScreenHeight = 30;

enum class DragMode {
    kNone,
    kMove,
    kTopLeft,
    kTopRight,
    kBottomRight,
    kBottomLeft,
    kTop,
    kRight,
    kBottom,
    kLeft
};

// What the zone under the pointer shows: the cursor, and whether the first-of-pair flag is
// set (1), cleared (0) or left as it was (-1).
struct CursorZone {
    int cursor = 0;
    int firstOfPair = -1;
};

// The zone of a client point (x, y) of a frame with the client rectangle.
CursorZone ZoneAt(const RECT& client, POINT point);
// The mode a drag under this cursor runs in; kNone for the arrow.
DragMode ModeOf(int cursor, bool firstOfPair);
// The rectangle (right and bottom exclusive) the pointer stays in while a drag of the window
// (w, screen coordinates) inside the canvas (c) runs from the screen point p.
RECT DragClipRect(DragMode mode, const RECT& c, const RECT& w, POINT p, int minWidth,
                  int minHeight);
// The window's rectangle after the pointer moved by (dx, dy).
RECT StepRect(DragMode mode, RECT r, long dx, long dy);

enum class SnapState { kNone, kNear, kExact };
struct EdgeSnap {
    SnapState state = SnapState::kNone;
    long offset = 0;  // the frame's edge less the candidate's
};
enum class FrameEdge { kLeft, kTop, kRight, kBottom };

// The search for one edge of the frame f among the cells' same edges, then the other
// screens' facing edges, all in one coordinate system.
EdgeSnap SearchEdge(FrameEdge edge, const RECT& f, const std::vector<RECT>& cells,
                    const std::vector<RECT>& others);
// The frame's rectangle once the finishing operation of the mode has snapped it.
RECT SnapFrame(DragMode mode, const RECT& f, const std::vector<RECT>& cells,
               const std::vector<RECT>& others);

}  // namespace panox
