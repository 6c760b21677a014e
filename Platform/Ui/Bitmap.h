#pragma once
// CBitmap: a GDI bitmap, selected into a memory CDC to draw on it or to copy it out.
#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/Image.h"

class CDC;

class CBitmap {
public:
    CBitmap() = default;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A "BITMAP" resource of a module.
    BOOL LoadBitmap(HMODULE module, UINT id);
    BOOL LoadFromFile(const std::string& gbkPath);
    BOOL DeleteObject();
    bool IsCreated() const { return !image_.IsNull(); }
    CSize GetBitmapDimension() const { return CSize(image_.GetWidth(), image_.GetHeight()); }

    KvImage& Image() { return image_; }
    const KvImage& Image() const { return image_; }

private:
    KvImage image_;
};
