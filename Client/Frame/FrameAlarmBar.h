#pragma once
// The alarm windows as the main frame uses them: the alarm login thread and the alarm
// pop-up, whose requests (lend the event window to the alarm page, expand, collapse) go to
// the frame.
#include <memory>

#include "Client/Alarm/AlarmBarHost.h"
#include "Client/Alarm/AlarmLoginThread.h"
#include "Client/Frame/FrameAlarm.h"

class CDlgAlarm;
class CMainFrame;
class IBusiness;
class IUIManager;

class CFrameAlarmBar : public IFrameAlarm, public IAlarmBarHost {
public:
    CFrameAlarmBar(IBusiness* business, IUIManager* host, double timeScale = 1.0);
    ~CFrameAlarmBar() override;

    void StartLogin(HWND frame) override;
    void StopLogin() override;
    bool CreatePopup(CWnd* frame) override;
    bool HasPopup() const override;
    void DestroyPopup() override;
    void Place(const CRect& frameWindow, bool expanded) override;
    void ShowPopup(bool show) override;
    void EnableControls(bool enable) override;
    void Restore() override;

    void LendAlarmWindow(HWND eventWindow) override;
    void AlarmBarHeightChanged(bool expanded) override;

    CDlgAlarm* Popup() const { return popup_.get(); }

private:
    IBusiness* business_;
    IUIManager* host_;
    AlarmLoginThread login_;
    kvui::WndPtr<CDlgAlarm> popup_;  // goes with the frame, maybe from inside its own handlers
    CMainFrame* frame_ = nullptr;
};
