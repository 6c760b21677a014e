/*
 * Stateless calculations for dragging and resizing a frame. ZoneAt turns a pointer position into a
 * cursor and a pair flag, ModeOf turns these into a drag mode, and the mode then selects the
 * arithmetic: DragClipRect for the pointer's limits, StepRect for a movement and SnapFrame for the
 * final alignment. SnapFrame asks SearchEdge about the edges the mode moves, and SearchEdge feeds
 * its candidates to Consider. The caller has to keep the cursor, the flag and the last pointer
 * position between calls.
 */
#include "plugins/Panox/Wall/DragGeometry.h"

#include <cstdlib>

#include "Platform/Ui/Wnd.h"

namespace panox {

namespace {

bool InBand(long d) { return d >= 0 && d < kDragBand; }

// Left and top belong to the rectangle, right and bottom do not, so neighbouring rectangles share
// no point.
bool Inside(const RECT& r, long x, long y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// Two edges meet when an end of either lies in the other's 10-pixel band.
bool VerticalEdgesMeet(long e, long e0, long e1, long f, long g0, long g1) {
    // Both directions are tested because a long edge can pass a short one without having an end
    // beside it. For spans 100-200 and 0-300, neither 0 nor 300 lies within 100-200, but 100 lies
    // within 0-300. Spans that merely touch, such as 0-100 and 100-200, also meet, as 100 is the
    // included start of the second.
    const RECT a{e - kDragBand, e0, e + kDragBand, e1};
    const RECT b{f - kDragBand, g0, f + kDragBand, g1};
    return Inside(a, f, g0) || Inside(a, f, g1) || Inside(b, e, e0) || Inside(b, e, e1);
}

// The same test with the axes exchanged: e and f are heights here, and the spans run from left to
// right.
bool HorizontalEdgesMeet(long e, long e0, long e1, long f, long g0, long g1) {
    const RECT a{e0, e - kDragBand, e1, e + kDragBand};
    const RECT b{g0, f - kDragBand, g1, f + kDragBand};
    return Inside(a, g0, f) || Inside(a, g1, f) || Inside(b, e0, e) || Inside(b, e1, e);
}

// One candidate: an exact meeting ends the search (true); a nearer one is remembered, a
// later one at the same distance is not.
bool Consider(EdgeSnap& snap, bool meets, long e, long f) {
    if (!meets) return false;
    if (e == f) {
        // Replaces a near match found earlier, so an exact edge leaves no offset behind.
        snap = EdgeSnap{SnapState::kExact, 0};
        return true;
    }
    // The sign is chosen for subtraction: a frame edge at 103 and a candidate at 100 give 3, and
    // 103 - 3 lands on 100.
    const long offset = e - f;
    if (snap.state == SnapState::kNone || std::labs(offset) < std::labs(snap.offset))
        snap = EdgeSnap{SnapState::kNear, offset};
    return false;
}

bool Near(const EdgeSnap& s) { return s.state == SnapState::kNear; }
bool Exact(const EdgeSnap& s) { return s.state == SnapState::kExact; }

// The move's offset along one axis: the nearer of the two near edges, the first on a tie.
long PairOffset(const EdgeSnap& first, const EdgeSnap& second) {
    // Offsets of 3 and -2 give -2, the smaller shift. One offset has to serve both edges, because
    // a move must keep the frame's size.
    if (Near(first) && Near(second))
        return std::labs(second.offset) < std::labs(first.offset) ? second.offset : first.offset;
    if (Near(first) && second.state == SnapState::kNone) return first.offset;
    if (first.state == SnapState::kNone && Near(second)) return second.offset;
    // Reached when neither edge is near, or when one is exact. An exact edge holds the frame,
    // since a shift towards the other edge would undo that alignment.
    return 0;
}

long NearOffset(const EdgeSnap& s) { return Near(s) ? s.offset : 0; }

}  // namespace

CursorZone ZoneAt(const RECT& client, POINT p) {
    // Distances to the four sides. In a client 100 wide, x from 0 to 4 is in the left band and x
    // from 96 to 99 in the right one.
    const long dt = p.y - client.top, db = client.bottom - p.y;
    const long dl = p.x - client.left, dr = client.right - p.x;
    // Being clear of the two neighbouring sides keeps the corners out of the four edge tests, so
    // they fall through to the corner tests below.
    const bool wideOfSides = dl >= kDragBand && dr >= kDragBand;
    const bool wideOfEnds = dt >= kDragBand && db >= kDragBand;
    // Opposite edges and corners share one cursor shape, and the flag tells them apart. The
    // pairing must match ModeOf: 1 is the top for the vertical cursor but the right side for the
    // horizontal one.
    if (InBand(dt) && wideOfSides) return {IDC_SIZENS, 1};
    if (InBand(db) && wideOfSides) return {IDC_SIZENS, 0};
    if (InBand(dl) && wideOfEnds) return {IDC_SIZEWE, 0};
    if (InBand(dr) && wideOfEnds) return {IDC_SIZEWE, 1};
    if (InBand(dl) && InBand(dt)) return {IDC_SIZENWSE, 1};
    if (InBand(db) && InBand(dl)) return {IDC_SIZENESW, 0};
    if (InBand(dt) && InBand(dr)) return {IDC_SIZENESW, 1};
    if (InBand(db) && InBand(dr)) return {IDC_SIZENWSE, 0};
    if (wideOfSides && wideOfEnds) return {IDC_SIZEALL, -1};
    // A point with a negative distance to a side fits no zone and ends here. The flag is left
    // alone, as ModeOf ignores it for the arrow and for the move cursor.
    return {IDC_ARROW, -1};
}

DragMode ModeOf(int cursor, bool first) {
    switch (cursor) {
        case IDC_SIZEALL:
            return DragMode::kMove;
        case IDC_SIZENWSE:
            return first ? DragMode::kTopLeft : DragMode::kBottomRight;
        case IDC_SIZENESW:
            return first ? DragMode::kTopRight : DragMode::kBottomLeft;
        case IDC_SIZENS:
            return first ? DragMode::kTop : DragMode::kBottom;
        case IDC_SIZEWE:
            return first ? DragMode::kRight : DragMode::kLeft;
        default:
            return DragMode::kNone;
    }
}

RECT DragClipRect(DragMode mode, const RECT& c, const RECT& w, POINT p, int minW, int minH) {
    // Starting from the whole canvas leaves the pointer free along an axis that the mode does not
    // change.
    RECT k = c;
    const bool left = mode == DragMode::kLeft || mode == DragMode::kTopLeft ||
                      mode == DragMode::kBottomLeft;
    const bool right = mode == DragMode::kRight || mode == DragMode::kTopRight ||
                       mode == DragMode::kBottomRight;
    const bool top = mode == DragMode::kTop || mode == DragMode::kTopLeft ||
                     mode == DragMode::kTopRight;
    const bool bottom = mode == DragMode::kBottom || mode == DragMode::kBottomLeft ||
                        mode == DragMode::kBottomRight;
    if (mode == DragMode::kMove) {
        // The pointer keeps its distance to the window's edges. For a canvas 0-1000, a window
        // 200-500 and a press at 250, the limits are 50 and 751. The right limit is exclusive,
        // hence the + 1: at 750 the window has moved by 500 and its right edge is at 1000.
        k.left = c.left + (p.x - w.left);
        k.top = c.top + (p.y - w.top);
        k.right = c.right - (w.right - p.x) + 1;
        k.bottom = c.bottom - (w.bottom - p.y) + 1;
        return k;
    }
    if (left) {
        k.left = c.left + (p.x - w.left);
        // The left edge may travel until the minimum width remains. With a window 200-500, a
        // minimum of 30 and a press at 202, the limit is 473; at 472 the edge has moved by 270 to
        // 470. A corner mode runs one horizontal and one vertical block, which do not affect each
        // other.
        k.right = p.x + (w.right - w.left - minW) + 1;
    }
    if (right) {
        // This is the inclusive side, so nothing is added: a press at 498 on the same window
        // allows 228, which puts the right edge at 230.
        k.left = p.x - (w.right - w.left - minW);
        k.right = c.right - (w.right - p.x) + 1;
    }
    if (top) {
        k.top = c.top + (p.y - w.top);
        k.bottom = p.y + (w.bottom - w.top - minH) + 1;
    }
    if (bottom) {
        k.top = p.y - (w.bottom - w.top - minH);
        k.bottom = c.bottom - (w.bottom - p.y) + 1;
    }
    return k;
}

// Moves just the edges that belong to the mode and ignores the other component of the step. No
// limit is applied here; canvas bounds and minimum size depend on the pointer staying within
// DragClipRect.
RECT StepRect(DragMode mode, RECT r, long dx, long dy) {
    switch (mode) {
        case DragMode::kMove:
            return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        case DragMode::kTopLeft:
            r.left += dx;
            r.top += dy;
            break;
        case DragMode::kTopRight:
            r.right += dx;
            r.top += dy;
            break;
        case DragMode::kBottomRight:
            r.right += dx;
            r.bottom += dy;
            break;
        case DragMode::kBottomLeft:
            r.left += dx;
            r.bottom += dy;
            break;
        case DragMode::kTop:
            r.top += dy;
            break;
        case DragMode::kRight:
            r.right += dx;
            break;
        case DragMode::kBottom:
            r.bottom += dy;
            break;
        case DragMode::kLeft:
            r.left += dx;
            break;
        case DragMode::kNone:
            break;
    }
    return r;
}

EdgeSnap SearchEdge(FrameEdge edge, const RECT& f, const std::vector<RECT>& cells,
                    const std::vector<RECT>& others) {
    // One result is carried through both lists, so a candidate competes with those seen before it.
    EdgeSnap snap;
    const auto search = [&](const RECT& g, bool cell) {
        switch (edge) {
            case FrameEdge::kLeft: {
                // A frame lines up with the same edge of a cell but stands beside another screen,
                // so its left edge looks for that screen's right edge.
                const long x = cell ? g.left : g.right;
                return Consider(snap, VerticalEdgesMeet(f.left, f.top, f.bottom, x, g.top, g.bottom),
                                f.left, x);
            }
            case FrameEdge::kRight: {
                const long x = cell ? g.right : g.left;
                return Consider(snap,
                                VerticalEdgesMeet(f.right, f.top, f.bottom, x, g.top, g.bottom),
                                f.right, x);
            }
            case FrameEdge::kTop: {
                const long y = cell ? g.top : g.bottom;
                return Consider(snap,
                                HorizontalEdgesMeet(f.top, f.left, f.right, y, g.left, g.right),
                                f.top, y);
            }
            case FrameEdge::kBottom: {
                const long y = cell ? g.bottom : g.top;
                return Consider(snap,
                                HorizontalEdgesMeet(f.bottom, f.left, f.right, y, g.left, g.right),
                                f.bottom, y);
            }
        }
        return false;
    };
    // Cells come first, so a cell wins over a screen at the same distance. An exact cell ends the
    // search, while a near one can still lose to a nearer screen.
    for (const RECT& cell : cells)
        if (search(cell, true)) return snap;
    for (const RECT& other : others)
        if (search(other, false)) return snap;
    return snap;
}

RECT SnapFrame(DragMode mode, const RECT& f, const std::vector<RECT>& cells,
               const std::vector<RECT>& others) {
    // Edges are searched on the frame as passed in, not on the corrected copy, so correcting one
    // edge cannot affect the search for another.
    const auto edge = [&](FrameEdge e) { return SearchEdge(e, f, cells, others); };
    RECT r = f;
    switch (mode) {
        case DragMode::kMove: {
            const EdgeSnap left = edge(FrameEdge::kLeft), top = edge(FrameEdge::kTop);
            // With the left edge exact the result for this axis is already 0, so the right edge
            // need not be searched.
            const EdgeSnap right = Exact(left) ? EdgeSnap{} : edge(FrameEdge::kRight);
            const EdgeSnap bottom = Exact(top) ? EdgeSnap{} : edge(FrameEdge::kBottom);
            const long dx = PairOffset(left, right), dy = PairOffset(top, bottom);
            // Both sides take the same shift. A frame 203-498 near cell edges 200 and 500 has
            // offsets 3 and -2, so dx is -2 and it ends at 205-500, still 295 wide.
            r.left -= dx;
            r.right -= dx;
            r.top -= dy;
            r.bottom -= dy;
            break;
        }
        case DragMode::kTopLeft:
            // A resize corrects the dragged edges one by one and leaves the opposite ones fixed,
            // so here snapping changes the size.
            r.left -= NearOffset(edge(FrameEdge::kLeft));
            r.top -= NearOffset(edge(FrameEdge::kTop));
            break;
        case DragMode::kTopRight:
            r.top -= NearOffset(edge(FrameEdge::kTop));
            r.right -= NearOffset(edge(FrameEdge::kRight));
            break;
        case DragMode::kBottomRight:
            r.right -= NearOffset(edge(FrameEdge::kRight));
            r.bottom -= NearOffset(edge(FrameEdge::kBottom));
            break;
        case DragMode::kBottomLeft:
            r.left -= NearOffset(edge(FrameEdge::kLeft));
            r.bottom -= NearOffset(edge(FrameEdge::kBottom));
            break;
        case DragMode::kTop:
            r.top -= NearOffset(edge(FrameEdge::kTop));
            break;
        case DragMode::kRight:
            r.right -= NearOffset(edge(FrameEdge::kRight));
            break;
        case DragMode::kBottom:
            r.bottom -= NearOffset(edge(FrameEdge::kBottom));
            break;
        case DragMode::kLeft:
            r.left -= NearOffset(edge(FrameEdge::kLeft));
            break;
        case DragMode::kNone:
            break;
    }
    return r;
}

}  // namespace panox
