// The exports through which the client program drives the log module. OpenWnd and CloseWnd
// answer -1 also when they showed or hid the panel, so the host asks again every time.
#include <string>

#include "Business/IBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "plugins/Ledra/LogManager.h"
#include "plugins/ModuleFrame/ModuleFrame.h"

using ledra::CLogManager;

namespace {

constexpr int kPanelBitmapId = 209;
constexpr int kNavigationBitmapId = 212;
constexpr int kMenuBitmapId = 213;
// OpenWnd and CloseWnd give this for every handle that is found; PlugInPreTranslateMessage gives
// it when the panel did not take the message.
constexpr int kNotDone = -1;
constexpr int kRefused = 1;

// The frame is built on the first call and never deleted, so exports can still reach it while
// other static objects are being destroyed.
ModuleFrame<CLogManager>& Frame() {
    // A missing skin is written to the debug output only.
    static const ModuleStartTexts texts{"加载图片资源失败", false, "xml资源加载失败!"};
    static ModuleFrame<CLogManager>* frame = new ModuleFrame<CLogManager>(texts);
    return *frame;
}

// Null means the frame does not know the handle. The exports that use the result test for that
// before touching the panel.
CLogManager* Manager(int h) { return Frame().Find(h); }

}  // namespace

extern "C" {

int GetPlugInId() { return 1006; }
int GetPanelBitMapId() { return kPanelBitmapId; }
int GetNavigationBitMapId() { return kNavigationBitmapId; }
int GetMenuBitmapId() { return kMenuBitmapId; }
void GetPlugInName(std::string& text) { text = "日志管理"; }
void GetPlugInComment(std::string& text) { text = "管理本地日志和远程日志功能"; }
void GetPlugInSubComment(std::string& text) { text = "提供查看、查询和删除等信息操作"; }

int InitPlugIn(IBusiness* business, IUIManager* /*host: not kept*/) { return Frame().Init(business); }

// The handle is not looked up here first, so the answer is kPlugInOk whatever h is.
int UnInitPlugIn(int h) {
    Frame().UnInit(h);
    return kPlugInOk;
}

// The panel is created once per manager. A further call answers kPlugInOk but ignores its parent,
// rectangle and show flag; SetParent, SetWindowPos and ShowWindow change those afterwards.
int CreateWnd(int h, HWND parent, int left, int top, int right, int bottom, bool show) {
    CLogManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (parent == 0) return kRefused;
    if (manager->HasWindow()) return kPlugInOk;
    if (!manager->Panel()->Create(CWnd::FromHandle(parent))) return kRefused;
    manager->Panel()->ShowPanel(show);
    manager->Panel()->MoveWindow(CRect(left, top, right, bottom));
    return kPlugInOk;
}

int DestroyWnd(int h) {
    CLogManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    manager->DestroyPanel();
    return kPlugInOk;
}

int OpenWnd(int h, int /*mode: not read*/) {
    CLogManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (manager->HasWindow()) manager->Panel()->ShowPanel(true);
    return kNotDone;
}

int CloseWnd(int h) {
    CLogManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (manager->HasWindow()) manager->Panel()->ShowPanel(false);
    return kNotDone;
}

void ShowWindow(int h, bool show) {
    CLogManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Panel()->ShowPanel(show);
}

int SetParent(int h, HWND parent) {
    CLogManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (parent == 0 || !manager->HasWindow()) return kRefused;
    manager->Panel()->SetParent(CWnd::FromHandle(parent));
    return kPlugInOk;
}

// Takes a width and height where CreateWnd takes edges: the rectangle 10, 10, 110, 60 given there
// is 10, 10, 100, 50 here. Without a window the call does nothing.
void SetWindowPos(int h, int x, int y, int cx, int cy) {
    CLogManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Panel()->MoveWindow(x, y, cx, cy);
}

// Two answers are not windows: kPlugInBadHandle for an unknown h, and 0 for a manager whose panel
// has not been created.
HWND GetWndHandle(int h) {
    CLogManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->HasWindow() ? manager->Panel()->GetSafeHwnd() : 0;
}

// kPlugInOk means the panel consumed the message and the host should not dispatch it again.
int PlugInPreTranslateMessage(int h, MSG* msg) {
    CLogManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow() || msg == nullptr) return kNotDone;
    return manager->Panel()->PreTranslateMessage(msg) ? kPlugInOk : kNotDone;
}

// Only the handle decides the answer; no user or right is looked up.
int JudegePrivilege(int h) { return Manager(h) == nullptr ? kPlugInBadHandle : kPlugInOk; }

}  // extern "C"
