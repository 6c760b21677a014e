#pragma once
// The one renderer: pictures scaled and converted to 32-bit BGR at the window's frame size on
// the player's rendering thread, into the window's video surface, which the GUI thread paints.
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
    // False, with nothing scaled, while the window has not painted the last picture yet.
    bool Render(const AVFrame* picture) override;
    void Release() override;

private:
    HWND window_ = 0;
    FrameConverter toBgra_;
};
