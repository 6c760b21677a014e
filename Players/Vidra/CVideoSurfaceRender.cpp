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
    // Scaled to the window here, in the conversion's pass, so the GUI thread paints 1:1.
    int width = 0;  // else the picture's own size
    int height = 0;
    GetVideoFrameSize(window_, &width, &height);
    if (!toBgra_.Convert(picture, width, height)) {
        OutputDebugStringA("video surface: picture conversion failed\n");
        return false;
    }
    KvVideoFrame frame;
    frame.data = toBgra_.Planes()[0];
    frame.width = toBgra_.Width();
    frame.height = toBgra_.Height();
    frame.stride = toBgra_.LineSizes()[0];
    return PresentVideoFrame(window_, frame);
}

void CVideoSurfaceRender::Release() {
    if (window_ == 0) return;
    ReleaseVideoSurface(window_);
    window_ = 0;
}
