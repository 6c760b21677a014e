/*
 * Keeps the pixels in a KvImage that creating or loading fills and DeleteObject swaps for an empty
 * one; the CDC passed for creation is not consulted.
 */
#include "Platform/Ui/Bitmap.h"

#include "Platform/Ui/ResourceModule.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    if (width <= 0 || height <= 0) return FALSE;
    image_.Create(width, height);
    return TRUE;
}

BOOL CBitmap::LoadBitmap(HMODULE module, UINT id) {
    return image_.LoadResource(module, id, RT_BITMAP);
}

BOOL CBitmap::LoadFromFile(const std::string& gbkPath) { return image_.LoadFromFile(gbkPath); }

BOOL CBitmap::DeleteObject() {
    if (image_.IsNull()) return FALSE;
    image_ = KvImage();
    return TRUE;
}
