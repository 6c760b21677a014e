#pragma once
// CPngPainter: draws the "PNG" images of a skin module natural, stretched or tiled, and PNG
// files by path.
#include "Platform/Ui/WinDef.h"

class CDC;

class CPngPainter {
public:
    // Layouts of DrawImageFile.
    static constexpr int kTopLeft = 1;
    static constexpr int kTopRight = 3;
    static constexpr int kCentred = 5;
    static constexpr int kStretched = 6;

    explicit CPngPainter(HMODULE module) : module_(module) {}

    // FALSE when the module lacks the image (nothing drawn); an image that does not decode
    // draws nothing and still answers TRUE.
    BOOL Draw(CDC* dc, UINT id, int left, int top, int right, int bottom, BOOL stretch);
    BOOL FillTiled(CDC* dc, UINT id, int left, int top, int right, int bottom);
    // GBK path. A missing file or a layout other than 1, 3, 5 and 6 draws nothing (TRUE).
    BOOL DrawImageFile(CDC* dc, const char* path, int left, int top, int right, int bottom,
                       int layout);

private:
    HMODULE module_;
};
