// The exports through which the client program drives the configuration module.
#include <string>

#include "Business/IBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "plugins/Cavel/CavelManager.h"
#include "plugins/ModuleFrame/ModuleFrame.h"

using cavel::CCavelManager;

namespace {

constexpr int kPanelBitmapId = 246;
constexpr int kNavigationBitmapId = 247;
constexpr int kMenuBitmapId = 248;
constexpr int kNoWindow = -1;
constexpr int kNoPanel = -5;

// The frame is made at the first call and never deleted, so no destructor of it runs when the
// process tears down its static objects.
ModuleFrame<CCavelManager>& Frame() {
    static const ModuleStartTexts texts{"加载图片资源失败!", true, "xml资源加载失败!"};
    static ModuleFrame<CCavelManager>* frame = new ModuleFrame<CCavelManager>(texts);
    return *frame;
}

// Turns the host's handle into the plug-in object. The exports test the result for null before
// using it.
CCavelManager* Manager(int h) { return Frame().Find(h); }

}  // namespace

extern "C" {

int GetPlugInId() { return 1005; }
int GetPanelBitMapId() { return kPanelBitmapId; }
int GetNavigationBitMapId() { return kNavigationBitmapId; }
int GetMenuBitmapId() { return kMenuBitmapId; }
void GetPlugInName(std::string& text) { text = "系统配置"; }
void GetPlugInComment(std::string& text) { text = "配置客户端相关参数"; }
void GetPlugInSubComment(std::string& text) { text = "(常用配置、文件保存路径配置等)。"; }

int InitPlugIn(IBusiness* business, IUIManager* /*host: not kept*/) { return Frame().Init(business); }

// Reports kPlugInOk whatever the handle was.
int UnInitPlugIn(int h) {
    Frame().UnInit(h);
    return kPlugInOk;
}

// A second call while the window stands only moves it: one panel never gets two windows.
int CreateWnd(int h, HWND parent, int left, int top, int right, int bottom, bool show) {
    CCavelManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (parent == 0) return kNoPanel;
    // The lock covers both the window test and the creation, and DestroyPanel takes the same lock.
    // A std::mutex is not recursive, so DestroyPanel must not be called from here.
    std::lock_guard<std::mutex> guard(manager->Lock());
    // The parent counts only when the window is made. A later call with another parent leaves the
    // old one, and SetParent is the export that changes it.
    if (!manager->HasWindow() && !manager->Panel()->Create(CWnd::FromHandle(parent))) return kNoWindow;
    manager->Panel()->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The arguments are edges, while MoveWindow wants a size: left 100 and right 900 give a width
    // of 800.
    manager->Panel()->MoveWindow(left, top, right - left, bottom - top);
    return kPlugInOk;
}

int DestroyWnd(int h) {
    CCavelManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    // DestroyPanel locks for itself and does nothing without a window, so a repeated call also
    // returns kPlugInOk.
    manager->DestroyPanel();
    return kPlugInOk;
}

int OpenWnd(int h, int /*mode: not read*/) {
    CCavelManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->Panel()->Open();
}

int CloseWnd(int h) {
    CCavelManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->Panel()->Close();
}

void ShowWindow(int h, bool show) {
    CCavelManager* manager = Manager(h);
    // HasWindow comes first because Panel() would make the panel object just to show or hide
    // nothing.
    if (manager != nullptr && manager->HasWindow())
        manager->Panel()->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

int SetParent(int h, HWND parent) {
    CCavelManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (parent == 0) return kNoPanel;
    if (!manager->HasWindow()) return kNoWindow;
    manager->Panel()->SetParent(CWnd::FromHandle(parent));
    return kPlugInOk;
}

void SetWindowPos(int h, int x, int y, int cx, int cy) {
    CCavelManager* manager = Manager(h);
    // Unlike CreateWnd, this takes a width and a height, so they pass through unchanged.
    if (manager != nullptr && manager->HasWindow()) manager->Panel()->MoveWindow(x, y, cx, cy);
}

HWND GetWndHandle(int h) {
    CCavelManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->Panel()->GetSafeHwnd();
}

int PlugInPreTranslateMessage(int h, MSG* msg) {
    CCavelManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    // The message is never read or consumed; the result only tells whether there is a window and a
    // message.
    if (!manager->HasWindow() || msg == nullptr) return kNoWindow;
    return kPlugInOk;
}

int JudegePrivilege(int h) { return Manager(h) == nullptr ? kPlugInBadHandle : kPlugInOk; }

void NotifyClose(int h) {
    CCavelManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Panel()->NotifyClose();
}

}  // extern "C"
