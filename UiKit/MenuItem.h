#pragma once
// CMenuItem: what an owner-drawn menu keeps of one appended item. The record is also the
// item's data, so measuring and drawing find it again.
#include <memory>
#include <string>

#include "Platform/Ui/Bitmap.h"

using HICON = const KvImage*;

class CMenuItem {
public:
    // Texts keep at most this many bytes.
    static constexpr size_t kMaxText = 127;

    std::string text;                       // up to the first tab
    std::unique_ptr<std::string> shortcut;  // after the first tab; null without a tab
    std::unique_ptr<CBitmap> bitmap;        // 32 x 16: normal at x 0, unavailable at x 16
    HICON icon = nullptr;                   // not owned
    int width = 0;
    int height = 0;
};
