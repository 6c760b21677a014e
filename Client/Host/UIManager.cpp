/*
 * Turns page requests into calls on the navigation bar, the home panel and the plug-in manager.
 * Opening a page selects its tab first and then creates, opens or shows its window; closing goes
 * window first, then tab. currentId_ names the page in view, 0 for none, and Activate and SwitchTo
 * use it to hide the old page before they record the new one. Detached pages stand outside this
 * exchange: they are shown without replacing the current page. Panels are looked up by name at
 * each use, so they may register and leave between calls.
 */
#include "Client/Host/UIManager.h"

#include <strings.h>

#include <algorithm>

#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Host/ShellContext.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Ui/Wnd.h"

CUIManager* CUIManager::GetInstance() {
    static CUIManager* instance = new CUIManager();  // lives until the process ends
    return instance;
}

CUIManager::CUIManager()
    : askQuit_([] { return ShowMessageBox("确定退出客户端？", "", 1) == 1; }) {
    // The plug-ins' host pointer is set at once, with no business interface yet; SetBusiness later
    // passes both again.
    plugIns_.SetInitArguments(nullptr, this);
}

CUIManager::~CUIManager() = default;

void CUIManager::SetBusiness(IBusiness* business) { plugIns_.SetInitArguments(business, this); }

bool CUIManager::RegisterPanel(CWnd* window, const std::string& className) {
    if (window == nullptr)
        return false;
    // The list holds bare pointers, so a panel must be unregistered before it is destroyed.
    panels_.emplace_back(window, className);
    return true;
}

// Removes the first entry of the window only; one registered under two names needs two calls.
void CUIManager::UnregisterPanel(CWnd* window) {
    const auto it = std::find_if(panels_.begin(), panels_.end(),
                                 [window](const auto& panel) { return panel.first == window; });
    if (it != panels_.end())
        panels_.erase(it);
}

CWnd* CUIManager::FindPanel(const std::string& className) const {
    for (const auto& panel : panels_) {
        if (strcasecmp(panel.second.c_str(), className.c_str()) == 0)
            return panel.first;
    }
    return nullptr;
}

// Null both when no panel has registered under the name and when the registered one does not
// derive from the interface; callers check for this one value.
INavigationBarPanel* CUIManager::NavigationBar() const {
    return dynamic_cast<INavigationBarPanel*>(FindPanel(PanelNames::kNavigationBar));
}

IPlugInButtonPanel* CUIManager::ButtonPanel(const char* className) const {
    return dynamic_cast<IPlugInButtonPanel*>(FindPanel(className));
}

bool CUIManager::IsDetached(int id) const {
    return std::find(detachedIds_.begin(), detachedIds_.end(), id) != detachedIds_.end();
}

bool CUIManager::Activate(int id, int mode) {
    // A detached page is only shown: the page in view is not hidden and currentId_ stays.
    if (IsDetached(id)) {
        SwitchTo(id);
        return true;
    }
    if (id == currentId_)
        return true;
    // The new page opens before the old one is hidden, so a failed open leaves currentId_ and the
    // old page's window as they were.
    if (!OpenPage(id, mode))
        return false;
    if (currentId_ != 0)
        HidePage(currentId_);
    ShowPage(id);
    currentId_ = id;
    return true;
}

void CUIManager::SwitchTo(int id) {
    if (id == currentId_)
        return;
    // With no current page, or with a detached target, this block is skipped: the page is shown
    // and currentId_ keeps its value.
    if (currentId_ != 0 && !IsDetached(id)) {
        // This one page is told to close when the user leaves it, provided its window exists;
        // other pages are just hidden.
        if (currentId_ == PlugInIds::kCloseOnLeave) {
            CPlugIn* leaving = plugIns_.Find(currentId_);
            if (leaving != nullptr && leaving->GetWndHandle() != 0)
                leaving->NotifyClose();
        }
        HidePage(currentId_);
        SelectTab(id);
        ShowPage(id);
        currentId_ = id;
    }
    ShowPage(id);
}

bool CUIManager::ShowHome() {
    if (currentId_ == PlugInIds::kHome)
        return true;
    if (currentId_ != 0) {
        HidePage(currentId_);
        // Cleared before the open, so that a failed open does not leave a hidden page recorded as
        // current.
        currentId_ = 0;
    }
    if (OpenPage(PlugInIds::kHome, -1))
        currentId_ = PlugInIds::kHome;
    return true;
}

// Unlike Activate, this hides no earlier page; when the open fails, currentId_ is unchanged.
void CUIManager::OpenAsCurrent(int id) {
    if (!OpenPage(id, -1))
        return;
    ShowPage(id);
    currentId_ = id;
}

void CUIManager::ClosePageOrQuit(int id) {
    // Asked while the tab still stands, because ClosePage removes it. Closing the current page
    // then moves to the neighbour, while closing a page in the background leaves the view alone.
    const int neighbour = GetNeighbourTab(id);
    if (neighbour != 0) {
        const bool wasCurrent = id == currentId_;
        ClosePage(id);
        if (wasCurrent)
            SwitchTo(neighbour);
        return;
    }
    // No other tab is open, or there is no navigation bar. The page is not closed here: the exit
    // handler runs only after a yes, and a no leaves everything as it is.
    if (askQuit_ && askQuit_() && plainClose_)
        plainClose_();
}

bool CUIManager::ClosePage(int id) {
    // The alarm reset goes out before the window closes; a detached alarm page skips it.
    if (id == PlugInIds::kAlarm && !alarmDetached_)
        ResetAlarm();
    bool closed = CloseWindow(id);
    // The tab goes only once the window's close has succeeded, so a refused close keeps its tab.
    if (closed)
        closed = RemoveTab(id);
    alarmDetached_ = false;
    return closed;
}

bool CUIManager::OpenPage(int id, int mode) {
    // The order matters: without a navigation bar, or when it refuses the tab, no window is
    // opened.
    return SelectTab(id) && OpenWindow(id, mode);
}

bool CUIManager::GetPlugInArea(RECT* area) const {
    CWnd* bar = FindPanel(PanelNames::kClientViewBar);
    if (bar == nullptr || bar->GetSafeHwnd() == 0)
        return false;
    bar->GetClientRect(area);
    // A client rectangle of 0,0,800,600 becomes 1,8,799,600; the bottom edge is not moved.
    area->left += 1;
    area->top += 8;
    area->right -= 1;
    return true;
}

bool CUIManager::OpenWindow(int id, int mode) {
    if (id == PlugInIds::kHome) {
        CWnd* home = FindPanel(PanelNames::kHome);
        if (home != nullptr && home->GetSafeHwnd() != 0)
            home->ShowWindow(SW_SHOW);
        return true;
    }
    // Pages open only while the client view bar stands.
    RECT area{};
    if (!GetPlugInArea(&area))
        return false;
    CPlugIn* plugIn = plugIns_.Find(id);
    // An existing window is opened with the mode if it is closed, or merely shown if it is already
    // open.
    if (plugIn != nullptr && plugIn->GetWndHandle() != 0) {
        if (!plugIn->IsOpen())
            plugIns_.OpenWnd(id, mode);
        else
            plugIns_.ShowWnd(id, true);
        return true;
    }
    // The mode plays no part in creation. An identifier without a record gets -1 from the manager
    // and so ends as false.
    return CreatePlugInWindow(id, true) == 0;
}

bool CUIManager::CloseWindow(int id) {
    if (id == PlugInIds::kHome) {
        CWnd* home = FindPanel(PanelNames::kHome);
        if (home == nullptr)
            return false;
        home->ShowWindow(SW_HIDE);
        return true;
    }
    if (plugIns_.Find(id) == nullptr)
        return false;
    // A window that is already closed still counts as success, so ClosePage can go on to remove
    // the tab.
    if (plugIns_.IsOpen(id))
        plugIns_.CloseWnd(id);
    return true;
}

bool CUIManager::ShowPage(int id) {
    if (id == PlugInIds::kHome) {
        CWnd* home = FindPanel(PanelNames::kHome);
        if (home == nullptr || home->GetSafeHwnd() == 0)
            return false;
        home->ShowWindow(SW_SHOW);
        return true;
    }
    plugIns_.ShowWnd(id, true);
    return true;
}

void CUIManager::HidePage(int id) {
    if (id == PlugInIds::kHome) {
        if (CWnd* home = FindPanel(PanelNames::kHome))
            home->ShowWindow(SW_HIDE);
        return;
    }
    plugIns_.ShowWnd(id, false);
}

bool CUIManager::SelectTab(int id) {
    INavigationBarPanel* bar = NavigationBar();
    return bar != nullptr && bar->ShowTab(id);
}

bool CUIManager::RemoveTab(int id) {
    INavigationBarPanel* bar = NavigationBar();
    return bar != nullptr && bar->RemoveTab(id);
}

bool CUIManager::AddTab(int id) {
    INavigationBarPanel* bar = NavigationBar();
    return bar != nullptr && bar->AddTab(id);
}

int CUIManager::GetNeighbourTab(int id) {
    INavigationBarPanel* bar = NavigationBar();
    return bar == nullptr ? 0 : bar->GetNeighbourTab(id);
}

bool CUIManager::AddFunctionButton(int id) {
    // The alarm page gets no button on the function panel, and its absence is reported as success,
    // not failure.
    if (id == PlugInIds::kAlarm)
        return true;
    IPlugInButtonPanel* panel = ButtonPanel(PanelNames::kFunctionPanel);
    return panel != nullptr && panel->AddPlugInButton(id);
}

bool CUIManager::AddAppButton(int id) {
    IPlugInButtonPanel* panel = ButtonPanel(PanelNames::kAppPanel);
    return panel != nullptr && panel->AddPlugInButton(id);
}

HWND CUIManager::GetPageWindow(int id) {
    if (id == PlugInIds::kHome) {
        CWnd* home = FindPanel(PanelNames::kHome);
        return home == nullptr ? 0 : home->GetSafeHwnd();
    }
    CPlugIn* plugIn = plugIns_.Find(id);
    return plugIn == nullptr ? 0 : plugIn->GetWndHandle();
}

int CUIManager::CreatePlugInWindow(int id, bool show) {
    RECT area{};
    if (!GetPlugInArea(&area))
        return -1;
    // GetPlugInArea has just succeeded, so the bar is registered and has a window. The area is
    // passed on as four edges, not as a width and height.
    CWnd* bar = FindPanel(PanelNames::kClientViewBar);
    return plugIns_.CreateWnd(id, bar->GetSafeHwnd(), area.left, area.top, area.right,
                              area.bottom, show);
}

void CUIManager::ResizePlugIns(int left, int top, int right, int bottom) {
    plugIns_.ResizeAll(left, top, right, bottom);
}

// Duplicates are not filtered, so an identifier added twice must be removed twice. The whole list
// is handed to the plug-in manager after each change, because its resize leaves out the detached
// pages.
void CUIManager::AddDetached(int id) {
    detachedIds_.push_back(id);
    plugIns_.SetDetachedIds(detachedIds_);
}

void CUIManager::RemoveDetached(int id) {
    const auto it = std::find(detachedIds_.begin(), detachedIds_.end(), id);
    if (it != detachedIds_.end())
        detachedIds_.erase(it);
    plugIns_.SetDetachedIds(detachedIds_);
}

bool CUIManager::JudgePrivilege(int id) {
    CPlugIn* plugIn = plugIns_.Find(id);
    if (plugIn == nullptr)
        return false;
    const int result = plugIn->JudegePrivilege();
    // Only these two codes deny the page; any other result counts as permission, while a missing
    // plug-in was refused above.
    return result != kPlugInNoRight && result != kPlugInRightDenied;
}

void CUIManager::PreTranslateMessage(MSG* msg) { plugIns_.PreTranslateMessage(msg); }

void CUIManager::NotifyCloseAll() { plugIns_.NotifyCloseAll(); }

int CUIManager::ShowAlarmCameras(std::unique_ptr<AlarmPopupInfo> record) {
    if (!Activate(PlugInIds::kLiveVideo, 1))
        return -1;
    return plugIns_.NotifyAlarmInfo(std::move(record));
}

void CUIManager::MaximizeAlarm(HWND alarmWindow) { plugIns_.MaximizeAlarm(alarmWindow); }

void CUIManager::ResetAlarm() {
    plugIns_.ResetAlarm();
    // Posted, not sent, so the reset does not wait for the main window to handle it.
    if (mainWindow_ != 0)
        ::PostMessage(mainWindow_, WM_ALARM_PAGE_CLOSED, 0, 0);
}

int CUIManager::PlayRemoteRecord(const PlayRecordMap& records) {
    // The page must be active before the records are handed over; -1 may mean that it could not
    // be, other results come from the plug-in manager.
    if (!Activate(PlugInIds::kPlayback, -1))
        return -1;
    return plugIns_.PlayRemoteRecord(records);
}

int CUIManager::PlayVideo(const char* cameraId) {
    if (!Activate(PlugInIds::kLiveVideo, -1))
        return -1;
    return plugIns_.PlayVideo(cameraId);
}
