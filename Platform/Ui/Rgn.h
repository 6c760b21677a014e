#pragma once
// CRgn: a window region (the part of a window that exists on the screen).
#include <memory>

#include "Platform/Ui/WinDef.h"

class QRegion;

constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

class CRgn {
public:
    CRgn();
    ~CRgn();
    CRgn(const CRgn&) = delete;
    CRgn& operator=(const CRgn&) = delete;

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    // Rounded corners from an ellipse of width x height, as the classic region call builds them.
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
    BOOL DeleteObject();
    bool IsCreated() const { return region_ != nullptr; }

    BOOL PtInRegion(int x, int y) const;
    int GetRgnBox(LPRECT rect) const;

    const QRegion& GetQRegion() const;
    void SetQRegion(const QRegion& region);

private:
    std::unique_ptr<QRegion> region_;
};
