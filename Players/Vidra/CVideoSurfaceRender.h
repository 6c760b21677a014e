#pragma once
// The one renderer: pictures converted to 32-bit BGR at the window's client size and handed to
// the window's video surface, which the GUI thread paints. A pane near the picture's size is
// handed the picture itself, which the GUI thread converts straight into what it paints.
#include <memory>

#include "Players/Vidra/CBaseRender.h"
#include "Players/Vidra/FrameConverter.h"

class CVideoSurfaceRender : public CBaseRender {
public:
    CVideoSurfaceRender();
    ~CVideoSurfaceRender() override;

    // A renderer for each known render type; null for any other.
    static std::unique_ptr<CBaseRender> Create(int renderType);

    bool InitRender(HWND window, int width, int height, int pixelFormat) override;
    bool Render(const AVFrame* picture) override;
    void Release() override;

private:
    // The converter of the pictures the GUI thread converts, one at a time.
    struct PaintConverter;
    bool Defer(const AVFrame* picture, int width, int height);

    HWND window_ = 0;
    FrameConverter toBgra_;
    std::shared_ptr<PaintConverter> paintConverter_;
};
