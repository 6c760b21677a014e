/*
 * Declares the title strip as a child window that holds three labels and a plain pointer to the
 * playback window it reports to. Create has to succeed before the texts are set, since it is what
 * leads to the labels being made.
 */
#pragma once
// CPlaybackWndTitle: the 18-pixel strip over a playback window: its number and camera, and the
// playback speed. Its mouse input goes to the playback window.
#include <QWidget>
#include <string>

#include "Platform/Ui/WndT.h"
#include "UiKit/FontStatic.h"

class CPlayBackVideoWnd;

class CPlaybackWndTitle : public CWndT<QWidget> {
public:
    // The same value as kNameId does not clash: ids need to differ among the children of one
    // parent, and the labels are children of the strip itself.
    static constexpr UINT kControlId = 10000;
    static constexpr UINT kNameId = 10000;
    static constexpr UINT kTimeId = 10001;
    static constexpr UINT kSpeedId = 10002;
    static constexpr int kHeight = 18;

    BOOL Create(const RECT& rect, CPlayBackVideoWnd* owner, UINT id, HMODULE skin);
    void SetCameraName(const std::string& name);
    void SetSpeed(float speed);
    CFontStatic& NameStatic() { return name_; }
    CFontStatic& SpeedStatic() { return speed_; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void MakeStatic(CFontStatic& label, UINT id, const char* text, const char* style, int align);
    void LayoutStatics();

    CFontStatic name_, time_, speed_;
    // Set by Create, which also makes it the parent window. It must outlive the strip's mouse
    // input.
    CPlayBackVideoWnd* owner_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    bool tracking_ = false;
    // Read from the owner once, in Create; a later change of the window's number would not show.
    int number_ = 0;
};
