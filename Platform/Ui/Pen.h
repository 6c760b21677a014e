/*
 * Holds a pen's style, width and colour as plain values with a created flag.
 */
#pragma once
// CPen: the outline of rectangles and lines.
#include "Platform/Ui/WinDef.h"

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    CPen(const CPen&) = delete;
    CPen& operator=(const CPen&) = delete;

    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL DeleteObject();
    bool IsCreated() const { return created_; }

    // The getters don't check created_: after DeleteObject they still give the last values.
    int Style() const { return style_; }
    // A width of 0 or less is stored as given but read as 1.
    int Width() const { return width_ < 1 ? 1 : width_; }
    COLORREF Colour() const { return colour_; }

private:
    bool created_ = false;
    int style_ = PS_SOLID;
    int width_ = 1;
    COLORREF colour_ = 0;
};
