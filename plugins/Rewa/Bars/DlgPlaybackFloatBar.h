#pragma once
// CDlgPlaybackFloatBar: the bar that floats over the bottom of a playback window while the
// pointer is on it: play or pause, stop, slower, faster on the left; capture, recording and
// sound on the right, or, when the window is too narrow, an expand button that opens them in
// a small bar of their own.
#include <array>
#include <memory>

#include "UiKit/PngButton.h"
#include "plugins/Common/DlgVideoFloatBar.h"

class CDlgPlaybackVideoFloatBarExpand;
class CPlayBackVideoWnd;

class CDlgPlaybackFloatBar : public CDlgVideoFloatBar {
public:
    static constexpr UINT kTemplateId = 1002;
    enum Button : UINT {
        kCapture = 2003, kRecordOn = 2005, kRecordOff = 2006, kSoundOff = 2007,
        kSoundOn = 2008, kPlay = 2010, kPause = 2011, kStop = 2012, kSlower = 2013,
        kFaster = 2014, kExpand = 3000
    };

    explicit CDlgPlaybackFloatBar(CPlayBackVideoWnd* wnd);
    ~CDlgPlaybackFloatBar() override;

    BOOL CreateBar(HMODULE skin);
    void ShowBar(bool show);
    void UpdateButtons();

    CPngButton* GetButton(UINT id);
    CDlgPlaybackVideoFloatBarExpand* Expand() const { return expand_.get(); }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    struct Entry {
        UINT id;
        CPngButton button;
    };
    void Layout();
    void OpenExpand();
    void PressAtPointer();

    CPlayBackVideoWnd* wnd_;  // the owner
    bool tracking_ = false;
    std::array<Entry, 11> buttons_;
    std::array<UINT, 3> right_group_{kCapture, kRecordOn, kSoundOn};
    std::unique_ptr<CDlgPlaybackVideoFloatBarExpand> expand_;
};
