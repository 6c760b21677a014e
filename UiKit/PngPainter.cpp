/*
 * Draws PNG pictures onto a caller's device context, either from a resource of the module given at
 * construction or from a file. Each call decodes its picture into a local image and drops it on
 * return, so nothing is cached and the calls need no order. The resource draws share LoadPng,
 * whose false becomes their FALSE; a file draw turns its layout number into a target rectangle
 * instead.
 */
#include "UiKit/PngPainter.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/ResourceModule.h"

namespace {

// False when the module lacks the image; an image that does not decode stays empty.
bool LoadPng(HMODULE module, UINT id, KvImage& image) {
    std::string bytes;
    if (!LoadResourceBytes(module, id, RT_PNG, &bytes)) return false;
    image.LoadFromBytes(bytes);
    return true;
}

}  // namespace

BOOL CPngPainter::Draw(CDC* dc, UINT id, int left, int top, int right, int bottom, BOOL stretch) {
    KvImage image;
    if (dc == nullptr || !LoadPng(module_, id, image)) return FALSE;
    const CRect source(0, 0, image.GetWidth(), image.GetHeight());
    if (stretch)
        dc->DrawImage(image, CRect(left, top, right, bottom), source);
    else
        dc->DrawImage(image, left, top);
    return TRUE;
}

BOOL CPngPainter::FillTiled(CDC* dc, UINT id, int left, int top, int right, int bottom) {
    KvImage image;
    if (dc == nullptr || !LoadPng(module_, id, image)) return FALSE;
    dc->FillTiled(image, CRect(left, top, right, bottom));
    return TRUE;
}

BOOL CPngPainter::DrawImageFile(CDC* dc, const char* path, int left, int top, int right, int bottom,
                                int layout) {
    if (dc == nullptr || path == nullptr) return FALSE;
    KvImage image;
    image.LoadFromFile(path);
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // Zero size also covers a picture that failed to load. Going on would give the stretched case
    // a source ending at -1.
    if (w == 0 || h == 0) return TRUE;
    const CRect all(0, 0, w, h);
    switch (layout) {
        case kTopLeft:
            dc->DrawImage(image, CRect(left, top, left + w, top + h), all);
            break;
        case kTopRight:
            dc->DrawImage(image, CRect(right - w, top, right, top + h), all);
            break;
        case kCentred: {
            // With left 10, right 110 and w 31, x is 10 + 50 - 15 = 45; a picture wider than the
            // area starts left of it.
            const int x = left + (right - left) / 2 - w / 2;
            const int y = top + (bottom - top) / 2 - h / 2;
            dc->DrawImage(image, CRect(x, y, x + w, y + h), all);
            break;
        }
        case kStretched:
            dc->DrawImage(image, CRect(left, top, right, bottom), CRect(0, 0, w - 1, h - 1));
            break;
        default:
            break;
    }
    return TRUE;
}
