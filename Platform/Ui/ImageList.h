#pragma once
// CImageList: a row of equal images cut from a bitmap, drawn by index; and the one image
// dragged across the screen at a time (BeginDrag ... EndDrag).
#include <vector>

#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/Image.h"

class CBitmap;
class CDC;
class CWnd;
class CImageList;
using HIMAGELIST = const CImageList*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

struct IMAGEINFO {
    RECT rcImage;
};

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    // Null until created.
    HIMAGELIST GetSafeHandle() const { return created_ ? this : nullptr; }

    // Cuts the bitmap into images of the list's width; pixels of the mask colour become
    // transparent. The index of the first image added, -1 on failure.
    int Add(const CBitmap* bitmap, COLORREF mask);
    // An image of the list's size; -1 when the picture does not have it.
    int Add(const KvImage& image);
    int GetImageCount() const { return static_cast<int>(images_.size()); }
    CSize GetImageSize() const { return CSize(cx_, cy_); }
    BOOL GetImageInfo(int index, IMAGEINFO* info) const;
    BOOL Draw(CDC* dc, int index, POINT point, UINT style) const;

    // The dragged image: one at a time in the process, shown above every window.
    BOOL BeginDrag(int index, CPoint hotSpot);
    static BOOL DragEnter(CWnd* lockWnd, CPoint screenPoint);
    static BOOL DragMove(CPoint screenPoint);
    static BOOL DragLeave(CWnd* lockWnd);
    static void EndDrag();
    // For tests: whether a drag image shows and where its hot spot is, in screen coordinates.
    static bool IsDragShowing();
    static CPoint GetDragPosition();

private:
    bool created_ = false;
    int cx_ = 0;
    int cy_ = 0;
    std::vector<KvImage> images_;
};
