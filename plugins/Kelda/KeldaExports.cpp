// The exports through which the client program drives the record manager. Every export that
// takes a handle finds its manager by that handle; an unknown one answers kPlugInBadHandle.
#include <string>

#include "Business/IBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "plugins/Kelda/RecordManager.h"
#include "plugins/ModuleFrame/ModuleFrame.h"

namespace {

constexpr int kPanelBitmapId = 244;
constexpr int kNavigationBitmapId = 245;
constexpr int kMenuBitmapId = 243;
constexpr int kRecordManagerRight = 3;
constexpr int kNoWindow = -1;

ModuleFrame<CRecordManager>& Frame() {
    // A missing skin is written to the debug output only; a missing style sheet is shown.
    static const ModuleStartTexts texts{"加载图片资源失败", false, "xml资源加载失败!"};
    static ModuleFrame<CRecordManager>* frame = new ModuleFrame<CRecordManager>(texts);
    return *frame;
}

CRecordManager* Manager(int h) { return Frame().Find(h); }

}  // namespace

extern "C" {

int GetPlugInId() { return PlugInIds::kRecordManager; }
int GetPanelBitMapId() { return kPanelBitmapId; }
int GetNavigationBitMapId() { return kNavigationBitmapId; }
int GetMenuBitmapId() { return kMenuBitmapId; }
void GetPlugInName(std::string& text) { text = "录像管理"; }
void GetPlugInComment(std::string& text) { text = "管理录像信息"; }
void GetPlugInSubComment(std::string& text) { text = "支持对录像的查找以及对录像的下载"; }

int InitPlugIn(IBusiness* business, IUIManager* host) { return Frame().Init(business, host); }

int UnInitPlugIn(int h) {
    Frame().UnInit(h);
    return kPlugInOk;
}

int OpenWnd(int h, int mode);

int CreateWnd(int h, HWND parent, int left, int top, int right, int bottom, bool show) {
    CRecordManager* manager = Manager(h);
    if (manager == nullptr || parent == 0) return kPlugInBadHandle;
    if (manager->HasWindow()) return kPlugInOk;
    manager->CreatePage(parent, RECT{left, top, right, bottom});
    return show ? OpenWnd(h, -1) : kPlugInOk;
}

int DestroyWnd(int h) {
    CRecordManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    manager->DestroyPage();
    return kPlugInOk;
}

int OpenWnd(int h, int /*mode: not used*/) {
    CRecordManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow()) return kNoWindow;
    manager->Page()->OpenPanel();
    return kPlugInOk;
}

int CloseWnd(int h) {
    CRecordManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow()) return kNoWindow;
    manager->Page()->ClosePanel();
    return kPlugInOk;
}

HWND GetWndHandle(int h) {
    CRecordManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->HasWindow() ? manager->Page()->GetSafeHwnd() : 0;
}

void SetWindowPos(int h, int x, int y, int cx, int cy) {
    CRecordManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Page()->MoveWindow(x, y, cx, cy);
}

void ShowWindow(int h, bool show) {
    CRecordManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Page()->ShowPage(show);
}

int SetParent(int h, HWND parent) {
    CRecordManager* manager = Manager(h);
    if (manager == nullptr || parent == 0) return kPlugInBadHandle;
    if (!manager->HasWindow()) return kPlugInOk;
    if (CWnd* newParent = CWnd::FromHandle(parent)) manager->Page()->SetParent(newParent);
    return kPlugInOk;
}

int PlugInPreTranslateMessage(int h, MSG* /*msg: the module acts on none*/) {
    CRecordManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->HasWindow() ? kPlugInOk : kNoWindow;
}

void NotifyClose(int h) {
    CRecordManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Page()->NotifyClose();
}

// Only a granted right opens the page; every other answer, "cannot be determined" too, is a
// refusal, as on every other page.
int JudegePrivilege(int h) {
    CRecordManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow() || manager->Business() == nullptr) return kPlugInRightDenied;
    const long right = manager->Business()->JudegeClientPrivilege(kRecordManagerRight);
    return right == kPlugInOk ? kPlugInOk : kPlugInRightDenied;
}

}  // extern "C"
