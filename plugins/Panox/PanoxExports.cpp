// The exports through which the client program drives the video-wall page. Every export that
// takes a handle finds its plug-in object by that handle; an unknown one answers -4.
#include <string>

#include "Business/IBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "plugins/ModuleFrame/ModuleFrame.h"
#include "plugins/Panox/DecodeWall.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/Panel/DlgDeviceGroup.h"
#include "plugins/Panox/Strategy/DlgDecStrategyMgr.h"

namespace {

constexpr int kVideoWallId = 1007;
constexpr int kPanelBitmapId = 270;
constexpr int kNavigationBitmapId = 271;
constexpr int kMenuBitmapId = 275;
constexpr int kVideoWallRight = 4;  // the operator's right to the video wall

CDecodeWall* Wall(int h) { return panox::Frame().Find(h); }

// The page of a handle when its window exists.
CDlgDecodeWall* PageWindow(int h) {
    // Gives nullptr for an unknown handle as well as for a page without a window, so a caller that
    // must tell the two apart asks Wall too.
    CDecodeWall* wall = Wall(h);
    return wall != nullptr && wall->HasWindow() ? wall->Page() : nullptr;
}

// Accepts a null page, so it can be chained straight onto PageWindow.
CDlgDecStrategyMgr* StrategyPaneWindow(CDlgDecodeWall* page) {
    return page != nullptr && page->StrategyPaneHasWindow() ? page->StrategyPane() : nullptr;
}

}  // namespace

extern "C" {

int GetPlugInId() { return kVideoWallId; }
int GetPanelBitMapId() { return kPanelBitmapId; }
int GetNavigationBitMapId() { return kNavigationBitmapId; }
int GetMenuBitmapId() { return kMenuBitmapId; }
void GetPlugInName(std::string& text) { text = "解码上墙"; }
void GetPlugInComment(std::string& text) { text = "解码上墙策略配置和同步"; }
void GetPlugInSubComment(std::string& text) { text.clear(); }

// Returns what the frame's Init answers; the other exports look their object up by that handle.
int InitPlugIn(IBusiness* business, IUIManager* /*host: not kept*/) {
    return panox::Frame().Init(business);
}

// Answers kPlugInOk whatever the handle was.
int UnInitPlugIn(int h) {
    panox::Frame().UnInit(h);
    return kPlugInOk;
}

// A known handle whose page has no window is no error: nothing is shown and the answer is
// kPlugInOk.
int OpenWnd(int h, int /*mode*/) {
    if (Wall(h) == nullptr) return kPlugInBadHandle;
    CDlgDecodeWall* page = PageWindow(h);
    return page != nullptr ? page->ShowPanes() : kPlugInOk;
}

int CreateWnd(int h, HWND parent, int left, int top, int right, int bottom, bool show) {
    CDecodeWall* wall = Wall(h);
    if (wall == nullptr || parent == 0) return kPlugInBadHandle;
    // A second call neither moves nor shows the existing window.
    if (wall->HasWindow()) return kPlugInOk;
    if (!wall->Page()->Create(CWnd::FromHandle(parent))) return kPlugInNoWindow;
    // The host gives edges while MoveWindow takes a size: left 100 and right 900 make a width of
    // 800.
    wall->Page()->MoveWindow(left, top, right - left, bottom - top);
    return show ? OpenWnd(h, -1) : kPlugInOk;
}

// Only UnInitPlugIn calls the frame's UnInit; here just the page's window is destroyed, if there
// is one.
int DestroyWnd(int h) {
    CDlgDecodeWall* page = PageWindow(h);
    if (Wall(h) == nullptr) return kPlugInBadHandle;
    if (page != nullptr) page->DestroyWindow();
    return kPlugInOk;
}

// Hides the panes where DestroyWnd would destroy the window.
int CloseWnd(int h) {
    if (Wall(h) == nullptr) return kPlugInBadHandle;
    if (CDlgDecodeWall* page = PageWindow(h)) page->HidePanes();
    return kPlugInOk;
}

// 0 stands for an unknown handle and for a missing window alike.
HWND GetWndHandle(int h) {
    CDlgDecodeWall* page = PageWindow(h);
    return page != nullptr ? page->GetSafeHwnd() : 0;
}

void SetWindowPos(int h, int x, int y, int cx, int cy) {
    if (CDlgDecodeWall* page = PageWindow(h)) page->MoveWindow(x, y, cx, cy);
}

void ShowWindow(int h, bool show) {
    CDlgDecodeWall* page = PageWindow(h);
    if (page == nullptr) return;
    page->ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE);
    // The device panel gets the same switch as the page, provided the strategy pane has a window.
    if (CDlgDecStrategyMgr* pane = StrategyPaneWindow(page)) pane->ShowDevicePanel(show);
}

// Before the page has a window there is nothing to move, and the answer is still kPlugInOk.
int SetParent(int h, HWND parent) {
    if (Wall(h) == nullptr || parent == 0) return kPlugInBadHandle;
    if (CDlgDecodeWall* page = PageWindow(h)) page->SetParent(CWnd::FromHandle(parent));
    return kPlugInOk;
}

// The pane answers -1 for a null message and 0 otherwise; without a pane window the message goes
// nowhere.
int PlugInPreTranslateMessage(int h, MSG* msg) {
    if (Wall(h) == nullptr) return kPlugInBadHandle;
    CDlgDecStrategyMgr* pane = StrategyPaneWindow(PageWindow(h));
    return pane != nullptr ? pane->PreTranslateHostMessage(msg) : kPlugInOk;
}

void NotifyClose(int h) {
    CDlgDecStrategyMgr* pane = StrategyPaneWindow(PageWindow(h));
    if (pane != nullptr && pane->DevicePanelHasWindow()) pane->DevicePanel()->NotifyClose();
}

// An unknown handle is told apart from a refusal. Without a page window or a business the right
// counts as denied; otherwise the business's answer is passed on as a number.
int JudegePrivilege(int h) {
    if (Wall(h) == nullptr) return kPlugInBadHandle;
    CDlgDecodeWall* page = PageWindow(h);
    if (page == nullptr || page->Business() == nullptr) return kPlugInRightDenied;
    return static_cast<int>(page->Business()->JudegeClientPrivilege(kVideoWallRight));
}

}  // extern "C"
