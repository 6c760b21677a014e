#pragma once
// The video surface of a playback window: the player library draws into its handle; between
// pictures it shows its background. Mouse input goes on to the playback window. The play
// list finds it under a dropped row by its kind.
#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Static.h"

class CPlayerVideoWnd;

class CPlaybackChildWnd : public CStatic {
public:
    static constexpr UINT kControlId = 10001;

    CPlaybackChildWnd() = default;

    BOOL CreateSurface(const RECT& rect, CPlayerVideoWnd* owner, UINT id);
    CPlayerVideoWnd* Owner() const { return owner_; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    CPlayerVideoWnd* owner_ = nullptr;
    COLORREF bk_colour_ = RGB(77, 82, 86);
    CFont font_;
    CBrush brush_;
    bool tracking_ = false;
};
