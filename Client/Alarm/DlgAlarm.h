#pragma once
// CDlgAlarm: the frameless pop-up that carries the alarm bar over the bottom edge of the main
// window, 31 pixels high collapsed and 216 expanded. It owns the alarm event window, draws a
// thin frame around it and relays the bar's requests to the main frame; while the alarm
// plug-in shows the event window, the pop-up stays hidden.
#include <memory>

#include "Client/Alarm/DlgAlarmEvent.h"
#include "Platform/Ui/Dialog.h"

class AlarmSettingsListener;
class IAlarmBarHost;
class IBusiness;
class IUIManager;

class CDlgAlarm : public CDialog {
public:
    static constexpr int kCollapsedHeight = 31;
    static constexpr int kExpandedHeight = 216;

    CDlgAlarm();
    ~CDlgAlarm() override;

    void SetContext(IBusiness* business, IUIManager* host);
    void SetSkinModule(HMODULE module) { skin_ = module; }
    // frame owns the pop-up; host hears its requests.
    BOOL Create(CWnd* frame, IAlarmBarHost* host);

    // Where the pop-up goes over the frame's window rectangle (screen coordinates).
    static CRect Placement(const CRect& frameWindow, bool expanded);
    void Place(const CRect& frameWindow, bool expanded);

    // Shows or hides the pop-up, unless the bar is in the alarm plug-in.
    void ShowBar(bool show);
    // The alarm plug-in gave the event window back.
    void Restore();
    void EnableControls(bool enable);
    // The alarm settings were saved: the sounds follow the table as it is now.
    void ReloadAlarmTypes() { eventWindow_.ReloadAlarmTypes(); }

    bool InPlugin() const { return inPlugin_; }
    CDlgAlarmEvent& EventWindow() { return eventWindow_; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void LayoutControls();

    IBusiness* business_ = nullptr;
    IUIManager* uiManager_ = nullptr;
    IAlarmBarHost* host_ = nullptr;
    HMODULE skin_ = 0;
    bool inPlugin_ = false;
    COLORREF left_ = RGB(70, 73, 80);
    COLORREF body_ = RGB(36, 38, 42);
    COLORREF right_ = RGB(70, 73, 80);
    COLORREF bottom_ = RGB(70, 73, 80);
    CDlgAlarmEvent eventWindow_;
    std::unique_ptr<AlarmSettingsListener> settingsListener_;
};
