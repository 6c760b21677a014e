// The exports through which the client program drives the playback page. Every export that
// takes a handle finds its manager by it; an unknown one answers kPlugInBadHandle.
#include <string>

#include "Business/IBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "plugins/Common/DlgRecordInfoTip.h"
#include "plugins/Common/DlgSnapShotInfoTip.h"
#include "plugins/ModuleFrame/ModuleFrame.h"
#include "plugins/Rewa/PlaybackManager.h"

namespace {

constexpr int kPanelBitmapId = 238;
constexpr int kNavigationBitmapId = 239;
constexpr int kMenuBitmapId = 229;
constexpr int kNoPage = -1;  // a null message record or no window to take it

ModuleFrame<CPlaybackManager>& Frame() {
    // A missing skin goes to the debug output only; a missing style sheet is shown as well.
    static const ModuleStartTexts texts{"加载图片资源失败", false, "xml资源加载失败!"};
    static ModuleFrame<CPlaybackManager>* frame = new ModuleFrame<CPlaybackManager>(texts);
    return *frame;
}

CPlaybackManager* Manager(int h) { return Frame().Find(h); }

}  // namespace

extern "C" {

int GetPlugInId() { return PlugInIds::kPlayback; }
int GetPanelBitMapId() { return kPanelBitmapId; }
int GetNavigationBitMapId() { return kNavigationBitmapId; }
int GetMenuBitmapId() { return kMenuBitmapId; }
void GetPlugInName(std::string& text) { text = "远程回放"; }
void GetPlugInComment(std::string& text) { text = "查找并回放远程录像"; }
void GetPlugInSubComment(std::string& text) {
    text = "支持对远程录像播放，快进快退播放操作以及对远程录像的下载";
}

int InitPlugIn(IBusiness* business, IUIManager* /*host: not kept*/) { return Frame().Init(business); }

int UnInitPlugIn(int h) {
    if (h == 0) return kPlugInOk;
    Frame().UnInit(h);
    CDlgSnapShotInfoTip::DestroyInstance();
    CDlgRecordInfoTip::DestroyInstance();
    return kPlugInOk;
}

int OpenWnd(int h, int /*mode: not read*/) {
    CPlaybackManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    // Before CreateWnd there is no page to enter yet; the host then creates it.
    if (!manager->HasWindow()) return kPlugInOk;
    return manager->Page()->OpenWnd();
}

int CreateWnd(int h, HWND parent, int left, int top, int right, int bottom, bool show) {
    CPlaybackManager* manager = Manager(h);
    if (manager == nullptr || parent == 0) return kPlugInBadHandle;
    if (manager->HasWindow()) return kPlugInOk;
    if (!manager->CreatePage(parent, RECT{left, top, right, bottom})) return kPlugInBadHandle;
    return show ? OpenWnd(h, -1) : kPlugInOk;
}

int DestroyWnd(int h) {
    if (CPlaybackManager* manager = Manager(h)) manager->DestroyPage();
    return kPlugInOk;
}

int CloseWnd(int h) {
    CPlaybackManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow()) return kPlugInOk;
    return manager->Page()->CloseWnd();
}

HWND GetWndHandle(int h) {
    CPlaybackManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    // 0 until the window exists: the host reads any other answer as a page already made.
    return manager->HasWindow() ? manager->Page()->GetSafeHwnd() : 0;
}

void SetWindowPos(int h, int x, int y, int cx, int cy) {
    CPlaybackManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Page()->MoveWindow(x, y, cx, cy);
}

void ShowWindow(int h, bool show) {
    CPlaybackManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Page()->ShowPanels(show);
}

int SetParent(int h, HWND parent) {
    CPlaybackManager* manager = Manager(h);
    CWnd* parentWnd = CWnd::FromHandle(parent);
    if (manager == nullptr || parentWnd == nullptr) return kPlugInBadHandle;
    if (manager->HasWindow()) manager->Page()->SetParent(parentWnd);
    return kPlugInOk;
}

void NotifyClose(int h) {
    CPlaybackManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Page()->NotifyClose();
}

int PlugInPreTranslateMessage(int h, MSG* msg) {
    CPlaybackManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (msg == nullptr || !manager->HasWindow()) return kNoPage;
    manager->Page()->PreTranslateHostMessage(msg);
    return kPlugInOk;
}

int PlayRemoteRecord(int h, const PlayRecordMap& records) {
    CPlaybackManager* manager = Manager(h);
    if (manager == nullptr || records.empty() || !manager->HasWindow()) return kPlugInOk;
    manager->Page()->PlayRemoteRecord(records);
    return kPlugInOk;
}

int JudegePrivilege(int h) {
    CPlaybackManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow()) return kPlugInRightDenied;
    return manager->Page()->CheckModuleRight();
}

}  // extern "C"
