#pragma once
// CBrush: a solid fill, or the null brush that fills nothing.
#include "Platform/Ui/WinDef.h"

class CBrush;
using HBRUSH = CBrush*;

constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;

// System colours window code asks for.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNHIGHLIGHT = 20;

COLORREF GetSysColor(int index);

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL DeleteObject();
    bool IsCreated() const { return created_; }
    // A brush that was never created fills nothing, like the null brush.
    bool IsNull() const { return !created_ || null_; }
    COLORREF Colour() const { return colour_; }

    // Process-wide brushes that are never deleted.
    static HBRUSH Stock(int which);
    static HBRUSH SysColorBrush(int index);

private:
    struct NullTag {};
    explicit CBrush(NullTag) : created_(true), null_(true) {}

    bool created_ = false;
    bool null_ = false;
    COLORREF colour_ = 0;
};

HBRUSH GetStockBrush(int which);
