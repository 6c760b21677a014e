#pragma once
// CDlgPlaybackVideoFloatBarExpand: the small bar the float bar's expand button opens when the
// window is too narrow: capture, recording and sound. It finds its playback window by handle
// at every use.
#include <array>

#include "Platform/Ui/Dialog.h"
#include "UiKit/PngButton.h"

class CPlayBackVideoWnd;

class CDlgPlaybackVideoFloatBarExpand : public CDialog {
public:
    static constexpr UINT kTemplateId = 5010;

    CDlgPlaybackVideoFloatBarExpand(HWND wnd, HMODULE skin, CWnd* owner);

    BOOL CreateExpand();
    void ShowExpand(bool show);
    bool IsShown() const { return shown_; }
    void UpdateButtons();
    CPngButton* GetButton(UINT id);

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    struct Entry {
        UINT id;
        CPngButton button;
    };
    CPlayBackVideoWnd* Window() const;
    void Layout();

    HWND wnd_;
    HMODULE skin_;
    CWnd* owner_;
    bool shown_ = false;
    bool tracking_ = false;
    std::array<Entry, 5> buttons_;
};
