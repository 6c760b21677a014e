#pragma once
// Shows decoded pictures in the caller's window. A player's rendering thread makes every call.
#include "Platform/Ui/WinDef.h"

struct AVFrame;

class CBaseRender {
public:
    // The render types callers may choose; all of them draw through the window's video surface.
    enum Type { kDirect3D = 0, kOpenGL = 1, kGdiPlus = 2 };

    virtual ~CBaseRender() = default;

    // Prepares for pictures of that size; pixelFormat is an AVPixelFormat.
    virtual bool InitRender(HWND window, int width, int height, int pixelFormat) = 0;
    // Shows one picture stretched over the window's client area.
    virtual bool Render(const AVFrame* picture) = 0;
    // Frees what drawing holds; the object stays.
    virtual void Release() = 0;
};
