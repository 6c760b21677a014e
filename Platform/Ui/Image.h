#pragma once
// KvImage: a decoded picture (PNG with alpha, or a bitmap) that a CDC draws natural,
// stretched or tiled.
#include <memory>
#include <string>

#include "Platform/Ui/WinDef.h"

class QImage;

class KvImage {
public:
    KvImage();
    ~KvImage();
    KvImage(const KvImage& other);
    KvImage& operator=(const KvImage& other);

    // Each loader replaces the picture; a failed load leaves an empty one (0 x 0).
    bool LoadFromBytes(const std::string& bytes);
    bool LoadFromFile(const std::string& gbkPath);
    bool LoadResource(HMODULE module, UINT id, const char* type);
    void Create(int width, int height);

    bool IsNull() const;
    int GetWidth() const;
    int GetHeight() const;
    // Alpha of a pixel, 0 outside the picture.
    int GetAlpha(int x, int y) const;

    QImage& GetQImage();
    const QImage& GetQImage() const;

private:
    std::unique_ptr<QImage> image_;
};
