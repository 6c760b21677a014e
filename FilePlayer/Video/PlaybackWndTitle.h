#pragma once
// The 18-pixel strip across the top of a playback window: the play speed at its right.
// Mouse input goes on to the playback window.
#include "Platform/Ui/WndT.h"
#include "UiKit/FontStatic.h"

class CPlayerVideoWnd;

class CPlaybackWndTitle : public CWndT<QWidget> {
public:
    static constexpr UINT kControlId = 10000;
    static constexpr int kHeight = 18;

    CPlaybackWndTitle() = default;

    BOOL CreateTitle(const RECT& rect, CPlayerVideoWnd* owner, UINT id);
    // "减速：x1/4", "减速：x1/2", "加速：x2", "加速：x4"; empty for any other speed.
    void SetSpeedText(float speed);
    void SetNameText(const char* text);
    CFontStatic& SpeedLabel() { return speedLabel_; }

    static const char* SpeedText(float speed);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    CFontStatic nameLabel_;
    CFontStatic speedLabel_;
    CPlayerVideoWnd* owner_ = nullptr;
    int number_ = 0;
    bool tracking_ = false;
};
