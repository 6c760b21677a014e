/*
 * Adds constructors, comparison and rectangle arithmetic to the plain structs, without adding data
 * of its own. Rectangles are half-open: right and bottom lie just outside, which is why width is a
 * plain difference. Edges are stored as given and never swapped into order, so an inverted
 * rectangle has a negative width or height and counts as empty.
 */
#pragma once
// Value classes over POINT, SIZE and RECT with the helpers window code calls.
#include "Platform/Ui/WinDef.h"

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(long px, long py) {
        x = px;
        y = py;
    }
    CPoint(const POINT& p) : POINT(p) {}
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
};

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(long w, long h) {
        cx = w;
        cy = h;
    }
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(long l, long t, long r, long b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& r) : RECT(r) {}
    CRect(const POINT& p, const SIZE& s) : CRect(p.x, p.y, p.x + s.cx, p.y + s.cy) {}

    long Width() const { return right - left; }
    long Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half: edges 0 and 5 give 2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool PtInRect(const POINT& p) const {
        // With left 0 and right 10, x = 9 is inside and 10 is not, so adjoining rectangles share
        // no point.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void SetRect(long l, long t, long r, long b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(long dx, long dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Each side moves, so the width shrinks by twice dx: 100 deflated by 5 is 90. Too large a
    // value turns the rectangle inside out, which IsRectEmpty reports.
    void DeflateRect(long dx, long dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
    }
    void InflateRect(long dx, long dy) { DeflateRect(-dx, -dy); }
    bool operator==(const RECT& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RECT& o) const { return !(*this == o); }
    // Points at this object itself, so a function that fills an LPRECT writes straight into the
    // CRect.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
