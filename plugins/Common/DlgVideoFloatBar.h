#pragma once
// CDlgVideoFloatBar: the base of the half-transparent bars that float over a video window (the
// live pane's tool and title bars, the playback window's float bar). Its background is the
// skin image 650 stretched over the whole bar and is never erased first, so nothing flickers
// between the video and the bar.
//
// A derived bar passes its own dialog template; whoever makes it hands the skin module to
// SetSkinModule before Create(template, owner). Shown and hidden by the derived bar.
#include "Platform/Ui/Dialog.h"

class CDlgVideoFloatBar : public CDialog {
public:
    static constexpr UINT kBackgroundImage = 650;
    static constexpr BYTE kAlpha = 128;

    CDlgVideoFloatBar(UINT templateId, CWnd* parent);

    void SetSkinModule(HMODULE module) { skin_module_ = module; }
    HMODULE GetSkinModule() const { return skin_module_; }

    BOOL OnInitDialog() override;

protected:
    // Without a skin module nothing is drawn.
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    HMODULE skin_module_ = 0;
};
