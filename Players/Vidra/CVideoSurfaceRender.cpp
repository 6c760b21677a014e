#include "Players/Vidra/CVideoSurfaceRender.h"

#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/DebugOutput.h"
#include "Players/Vidra/FfmpegBinding.h"

CVideoSurfaceRender::CVideoSurfaceRender() : toBgra_(AV_PIX_FMT_BGRA) {}

CVideoSurfaceRender::~CVideoSurfaceRender() { Release(); }

std::unique_ptr<CBaseRender> CVideoSurfaceRender::Create(int renderType) {
    switch (renderType) {
        case kDirect3D:
        case kOpenGL:
        case kGdiPlus:
            return std::make_unique<CVideoSurfaceRender>();
        default:
            return nullptr;
    }
}

bool CVideoSurfaceRender::InitRender(HWND window, int width, int height, int /*pixelFormat*/) {
    if (window == 0 || width == 0 || height == 0) {
        // Sent as it stands, the format marks included.
        OutputDebugStringA("d3d_render::InitRender failed w = %d And h = %d\n");
        return false;
    }
    if (!IsWindow(window)) {
        OutputDebugStringA("video surface: the window does not exist\n");
        return false;
    }
    window_ = window;
    return true;
}

bool CVideoSurfaceRender::Render(const AVFrame* picture) {
    if (window_ == 0 || picture == nullptr || picture->data[0] == nullptr) return false;
    // A display that has not painted the last picture yet would only replace this one unseen:
    // it is dropped before it costs a scaling.
    if (VideoFrameWaiting(window_)) return false;
    int width = picture->width;
    int height = picture->height;
    GetVideoFrameSize(window_, &width, &height);
    // Converted and scaled in one pass on this thread, straight into the surface's next
    // buffer, so that the GUI thread only copies it out 1:1.
    bool converted = true;
    const bool written = WriteVideoFrame(window_, width, height, [&](uint8_t* rows, int stride) {
        uint8_t* const planes[4] = {rows, nullptr, nullptr, nullptr};
        const int lineSizes[4] = {stride, 0, 0, 0};
        converted = toBgra_.ConvertInto(picture, width, height, planes, lineSizes);
        return converted;
    });
    if (!converted) OutputDebugStringA("video surface: picture conversion failed\n");
    return written;
}

void CVideoSurfaceRender::Release() {
    if (window_ == 0) return;
    ReleaseVideoSurface(window_);
    window_ = 0;
}
