#pragma once
// The alarm module's panel: an empty page in the skin's plug-in colour that, while its tab is
// open, adopts the shell's alarm event window as a child filling it with a one-pixel margin.
// The hosted window stays the shell's object: the panel only changes its parent and place, and
// gives it back before it goes, so that its going never deletes the shell's window.
#include <QPointer>
#include <QWidget>

#include "plugins/Common/PlugInPage.h"

class IBusiness;
class IUIManager;

namespace sirel {

constexpr UINT kAlarmPanelTemplate = 2002;

class CDlgAlarm : public CPlugInPage {
public:
    CDlgAlarm(IBusiness* business, IUIManager* host);
    ~CDlgAlarm() override;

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


protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    CWnd* Hosted() const;
    void FitHosted();
    void GiveBack();

    IBusiness* business_;
    IUIManager* host_;  // kept for the host's contract, not used
    HWND hosted_ = 0;          // a handle, so a window the shell destroyed finds nothing
    HWND previous_parent_ = 0;
    QPointer<QWidget> hostedWidget_;  // also once its handle went with the panel's
};

}  // namespace sirel
