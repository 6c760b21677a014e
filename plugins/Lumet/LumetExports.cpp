// The exports through which the client program drives the live-video page. Every export that
// takes a handle finds its manager by that handle; an unknown one answers kPlugInBadHandle.
#include <memory>
#include <string>

#include "Business/IBusiness.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Host/PlugInInterface.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/LiveVideoManager.h"
#include "plugins/Lumet/LumetModule.h"
#include "plugins/Lumet/Pane/PaneSeams.h"
#include "plugins/ModuleFrame/ModuleFrame.h"

namespace {

constexpr int kPanelBitmapId = 206;
constexpr int kNavigationBitmapId = 207;
constexpr int kMenuBitmapId = 199;
constexpr int kLiveViewRight = 1;  // the operator's right to use live video
constexpr int kNoMessage = -1;     // PlugInPreTranslateMessage without a window or message

CLiveVideoManager* Manager(int h) { return lumet::Frame().Find(h); }

}  // namespace

extern "C" {

int GetPlugInId() { return PlugInIds::kLiveVideo; }
int GetPanelBitMapId() { return kPanelBitmapId; }
int GetNavigationBitMapId() { return kNavigationBitmapId; }
int GetMenuBitmapId() { return kMenuBitmapId; }
void GetPlugInName(std::string& text) { text = "视频预览"; }
void GetPlugInComment(std::string& text) { text = "对前端设备进行实时视频播放"; }
void GetPlugInSubComment(std::string& text) { text = "支持云台、轮巡、组管理等"; }

int InitPlugIn(IBusiness* business, IUIManager* /*host: not read*/) {
    return lumet::Frame().Init(business);
}

int UnInitPlugIn(int h) {
    lumet::Frame().UnInit(h);
    // The last page gone: so are the tips its panes showed.
    if (lumet::Frame().Empty()) lumet::EndPaneTips();
    return kPlugInOk;
}

int OpenWnd(int h, int mode);

int CreateWnd(int h, HWND parent, int left, int top, int right, int bottom, bool show) {
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (parent == 0) return kPlugInNoWindow;
    if (!manager->CreatePage(parent, RECT{left, top, right, bottom})) return kPlugInNoWindow;
    return show ? OpenWnd(h, -1) : kPlugInOk;
}

int DestroyWnd(int h) {
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    manager->DestroyPage();
    return kPlugInOk;
}

int OpenWnd(int h, int mode) {
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow()) return kPlugInNoWindow;
    manager->Page()->OpenPage(mode);
    return kPlugInOk;
}

int CloseWnd(int h) {
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow()) return kPlugInNoWindow;
    manager->Page()->ShowWindow(SW_HIDE);
    if (CDlgVideoView* grid = manager->Page()->VideoView()) grid->HideView();
    return kPlugInOk;
}

HWND GetWndHandle(int h) {
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->HasWindow() ? manager->Page()->GetSafeHwnd() : 0;
}

void SetWindowPos(int h, int x, int y, int cx, int cy) {
    CLiveVideoManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Page()->MoveWindow(x, y, cx, cy);
}

void ShowWindow(int h, bool show) {
    CLiveVideoManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Page()->ShowPage(show);
}

// The page is never moved to another parent: the host only learns whether it has a window.
int SetParent(int h, HWND /*parent*/) {
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->HasWindow() ? kPlugInOk : kPlugInNoWindow;
}

int PlugInPreTranslateMessage(int h, MSG* msg) {
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow() || msg == nullptr) return kNoMessage;
    manager->Page()->HandleHostMessage(*msg);
    return kPlugInOk;
}

void NotifyClose(int h) {
    CLiveVideoManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Page()->NotifyClose();
}

int PlayVideo(int h, const char* cameraId) {
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow()) return kPlugInNoWindow;
    CDlgVideoView* grid = manager->Page()->VideoView();
    if (grid == nullptr || grid->GetSafeHwnd() == 0) return kPlugInNoWindow;
    return static_cast<int>(grid->PlayVideo(cameraId));
}

// The host hands the record over whenever it calls with a handle of 1 or more, so such a
// record is deleted here also when the handle is stale.
int NotiyAlarmInfo(int h, AlarmPopupInfo* record) {
    if (h <= 0) return kPlugInBadHandle;
    std::unique_ptr<AlarmPopupInfo> owned(record);
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (owned == nullptr) return kNoMessage;
    if (!manager->HasWindow()) return kPlugInNoWindow;
    manager->Page()->ShowAlarm(*owned);
    return kPlugInOk;
}

// Only a granted right opens the page: an answer that is neither "granted" nor "cannot be
// determined" counts as refused.
int JudegePrivilege(int h) {
    CLiveVideoManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow() || manager->Business() == nullptr) return kPlugInRightDenied;
    const long right = manager->Business()->JudegeClientPrivilege(kLiveViewRight);
    if (right == kPlugInOk || right == kPlugInNoRight) return static_cast<int>(right);
    return kPlugInRightDenied;
}

}  // extern "C"
