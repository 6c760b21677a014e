#pragma once
// CUIManager: the one object through which the shell's windows open, show, hide and close
// pages (a plug-in's window, or the home panel 1201), and the host interface the plug-ins
// receive. It owns the plug-in manager and finds the shell's panels by class name.
// GUI thread only, except the host interface, which plug-ins call from their windows.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Client/Host/PlugInManager.h"
#include "Client/Host/ShellPanels.h"

class CWnd;

// To the main window when the alarm page closed.
constexpr UINT WM_ALARM_PAGE_CLOSED = WM_USER + 15111;

class CUIManager : public IUIManager {
public:
    // The process's instance, made on the first call (from the GUI thread) and never released.
    static CUIManager* GetInstance();

    CUIManager();
    ~CUIManager() override;
    CUIManager(const CUIManager&) = delete;
    CUIManager& operator=(const CUIManager&) = delete;

    // What the plug-ins receive in InitPlugIn.
    void SetBusiness(IBusiness* business);
    // The main frame's exit after the last tab's question, and its window for notices.
    void SetPlainClose(std::function<void()> plainClose) { plainClose_ = std::move(plainClose); }
    void SetMainWindow(HWND window) { mainWindow_ = window; }
    // The question before the last tab closes; the client's message box unless replaced.
    void SetAskQuit(std::function<bool()> ask) { askQuit_ = std::move(ask); }

    // Panels.
    bool RegisterPanel(CWnd* window, const std::string& className);
    void UnregisterPanel(CWnd* window);
    CWnd* FindPanel(const std::string& className) const;  // without regard to case

    // Pages.
    bool Activate(int id, int mode);
    void SwitchTo(int id);
    bool ShowHome();
    void OpenAsCurrent(int id);
    void ClosePageOrQuit(int id);
    bool ClosePage(int id);
    bool OpenPage(int id, int mode);
    bool OpenWindow(int id, int mode);
    bool CloseWindow(int id);
    bool ShowPage(int id);
    void HidePage(int id);
    bool SelectTab(int id);
    bool RemoveTab(int id);
    bool AddTab(int id);
    int GetNeighbourTab(int id);
    bool AddFunctionButton(int id);
    bool AddAppButton(int id);
    HWND GetPageWindow(int id);
    // -1 without the client view bar.
    int CreatePlugInWindow(int id, bool show);
    void ResizePlugIns(int left, int top, int right, int bottom);
    void AddDetached(int id);
    void RemoveDetached(int id);
    const std::vector<int>& DetachedIds() const { return detachedIds_; }
    void SetAlarmDetached(bool detached) { alarmDetached_ = detached; }
    int CurrentId() const { return currentId_; }
    void SetCurrentId(int id) { currentId_ = id; }
    bool JudgePrivilege(int id);
    void PreTranslateMessage(MSG* msg);
    void NotifyCloseAll();
    // Activates the live-video page on the alarm route and hands it the record; -1 when the
    // page cannot be opened (the record is deleted then).
    int ShowAlarmCameras(std::unique_ptr<AlarmPopupInfo> record);
    void MaximizeAlarm(HWND alarmWindow);
    void ResetAlarm();

    // Forwarded to the plug-in manager.
    bool StartPlugInLoading() { return plugIns_.StartLoading(); }
    void SetLoadNotify(UINT message, HWND window) { plugIns_.SetLoadNotify(message, window); }
    CPlugIn* FindPlugIn(int id) const { return plugIns_.Find(id); }
    void GetIds(std::vector<int>& ids) const { plugIns_.GetIds(ids); }
    bool OpenWnd(int id, int mode) { return plugIns_.OpenWnd(id, mode); }
    bool CloseWnd(int id) { return plugIns_.CloseWnd(id); }
    void ShowWnd(int id, bool show) { plugIns_.ShowWnd(id, show); }
    bool IsOpen(int id) const { return plugIns_.IsOpen(id); }
    bool IsVisible(int id) const { return plugIns_.IsVisible(id); }
    CPlugInManager& PlugIns() { return plugIns_; }

    // The plug-in area of the client view bar: its client rectangle less 1 pixel left and
    // right and 8 at the top. False without the bar.
    bool GetPlugInArea(RECT* area) const;

    // Host interface.
    int PlayRemoteRecord(const PlayRecordMap& records) override;
    int PlayVideo(const char* cameraId) override;

private:
    bool IsDetached(int id) const;
    INavigationBarPanel* NavigationBar() const;
    IPlugInButtonPanel* ButtonPanel(const char* className) const;

    std::vector<std::pair<CWnd*, std::string>> panels_;
    int currentId_ = 0;
    std::vector<int> detachedIds_;
    bool alarmDetached_ = false;
    std::function<void()> plainClose_;
    std::function<bool()> askQuit_;
    HWND mainWindow_ = 0;
    CPlugInManager plugIns_;
};
