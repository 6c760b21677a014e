#pragma once
// CPlaybackChildWnd: the video surface of a playback window. The player renders into it; with
// no picture it shows the status text centred in its colours. Its mouse input goes to the
// playback window.
#include <string>

#include "Platform/Ui/Font.h"
#include "Platform/Ui/Static.h"

class CPlayBackVideoWnd;

class CPlaybackChildWnd : public CStatic {
public:
    static constexpr UINT kControlId = 10001;

    void SetColors(COLORREF background, COLORREF text, int fontPoints, const std::string& face);
    BOOL Create(const RECT& rect, CPlayBackVideoWnd* owner, UINT id);
    void SetText(const std::string& text);
    std::string GetText() const { return text_; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    CPlayBackVideoWnd* owner_ = nullptr;  // not owned
    COLORREF background_ = RGB(77, 82, 86);
    COLORREF text_colour_ = RGB(255, 255, 255);
    int font_points_ = 11;
    std::string face_ = "宋体";
    std::string text_;
    CFont font_;
    bool tracking_ = false;
};
