#pragma once
// The alarm module's panel: an empty page in the skin's plug-in colour that, while its tab is
// open, adopts the shell's alarm event window as a child filling it with a one-pixel margin.
// The hosted window stays the shell's object: the panel only changes its parent and place.
#include "Platform/Ui/Dialog.h"

class IBusiness;
class IUIManager;

namespace sirel {

constexpr UINT kAlarmPanelTemplate = 2002;

class CDlgAlarm : public CDialog {
public:
    CDlgAlarm(IBusiness* business, IUIManager* host);

    BOOL Create(CWnd* parent);
    IBusiness* Business() const { return business_; }

    // Adopts the window (when it is one) and fits the hosted window to the panel; without a
    // window it only fits the one already hosted.
    void HostWindow(HWND window);
    // Gives the hosted window back to the parent it had; nothing without one.
    void ResetAlarm();
    HWND HostedWindow() const { return hosted_; }
    // The panel and the hosted window together.
    void ShowPanel(bool show);

    BOOL OnInitDialog() override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    CWnd* Hosted() const;
    void FitHosted();

    IBusiness* business_;
    IUIManager* host_;  // kept for the host's contract, not used
    HWND hosted_ = 0;          // a handle, so a window the shell destroyed finds nothing
    HWND previous_parent_ = 0;
    COLORREF background_ = RGB(36, 38, 42);
};

}  // namespace sirel
