#include "Players/Vidra/CVideoSurfaceRender.h"

#include <mutex>

#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/DebugOutput.h"
#include "Players/Vidra/FfmpegBinding.h"

struct CVideoSurfaceRender::PaintConverter {
    std::mutex lock;
    FrameConverter toBgra{AV_PIX_FMT_BGRA};
};

CVideoSurfaceRender::CVideoSurfaceRender()
    : toBgra_(AV_PIX_FMT_BGRA), paintConverter_(std::make_shared<PaintConverter>()) {}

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
    int width = picture->width;
    int height = picture->height;
    GetVideoFrameSize(window_, &width, &height);
    // Converting a pane at least half the picture each way (which is not halved first) is
    // mostly the writing of its pixels: written once, where they are painted, instead of here
    // and again by the painting. Smaller panes convert here, spread over the players' threads.
    if (width * 2 > picture->width || height * 2 > picture->height)
        return Defer(picture, width, height);
    // Converted and scaled in one pass straight into the window's surface, so the GUI thread
    // paints it 1:1.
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

bool CVideoSurfaceRender::Defer(const AVFrame* picture, int width, int height) {
    // The picture's buffers are shared, not copied, until the next picture replaces it.
    AVFrame* copy = Ff().av_frame_alloc();
    if (copy == nullptr) return false;
    if (Ff().av_frame_ref(copy, picture) < 0) {
        Ff().av_frame_free(&copy);
        return false;
    }
    std::shared_ptr<const AVFrame> kept(copy, [](AVFrame* frame) { Ff().av_frame_free(&frame); });
    std::shared_ptr<PaintConverter> converter = paintConverter_;
    return DeferVideoFrame(
        window_, width, height, [kept, converter, width, height](uint8_t* rows, int stride) {
            uint8_t* const planes[4] = {rows, nullptr, nullptr, nullptr};
            const int lineSizes[4] = {stride, 0, 0, 0};
            std::lock_guard<std::mutex> guard(converter->lock);
            if (converter->toBgra.ConvertInto(kept.get(), width, height, planes, lineSizes))
                return true;
            OutputDebugStringA("video surface: picture conversion failed\n");
            return false;
        });
}

void CVideoSurfaceRender::Release() {
    if (window_ == 0) return;
    ReleaseVideoSurface(window_);
    window_ = 0;
}
