#pragma once
// CNavigationBtn: one tab of the navigation bar, with a small close button. It tells its
// parent of presses, drags, drops and closes; a tab moved into a floating window is drag
// locked and only its close button works.
#include "UiKit/PngButton.h"

class CNavigationBtn : public CPngButton {
public:
    static constexpr int kWidth = 124;
    static constexpr int kHeight = 27;
    static constexpr int kPitch = 127;
    static constexpr UINT kCloseId = 30000;
    static constexpr UINT kCloseImage = 501;
    static constexpr int kDragThreshold = 3;

    void SetSkinModule(HMODULE module) { skin_ = module; }
    void SetDragLocked(bool locked) { dragLocked_ = locked; }
    bool IsDragLocked() const { return dragLocked_; }
    bool IsPressed() const { return pressed_; }
    void SetVisible(int visible);
    int GetVisible() const { return visibleFlag_; }
    CPngButton& CloseButton() { return close_; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT NotifyParent(UINT message, CPoint clientPoint);

    HMODULE skin_ = 0;
    bool pressed_ = false;
    CPoint pressPoint_;
    int visibleFlag_ = 0;
    bool dragLocked_ = false;
    CPngButton close_;
};
