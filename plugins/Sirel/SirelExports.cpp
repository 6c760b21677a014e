// The exports through which the client program drives the alarm module. The module has no
// panel button, comment or close notice: the host copes with their absence.
#include <string>

#include "Business/IBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "plugins/ModuleFrame/ModuleFrame.h"
#include "plugins/Sirel/AlarmManager.h"

using sirel::CAlarmManager;

namespace {

constexpr int kNavigationBitmapId = 293;
constexpr int kMenuBitmapId = 294;
constexpr int kAlarmWindowRight = 5;
constexpr int kNoWindow = -1;

// Made at the first call and never deleted, so no destructor of it runs when the process ends or
// the module is unloaded.
ModuleFrame<CAlarmManager>& Frame() {
    static const ModuleStartTexts texts{"加载图片资源失败!", true, "xml资源加载失败!"};
    static ModuleFrame<CAlarmManager>* frame = new ModuleFrame<CAlarmManager>(texts);
    return *frame;
}

// Gives null for a handle the frame doesn't know; each export that uses it tests for that first.
CAlarmManager* Manager(int h) { return Frame().Find(h); }

}  // namespace

extern "C" {

int GetPlugInId() { return PlugInIds::kAlarm; }
int GetNavigationBitMapId() { return kNavigationBitmapId; }
int GetMenuBitmapId() { return kMenuBitmapId; }
void GetPlugInName(std::string& text) { text = "报警事件"; }

int InitPlugIn(IBusiness* business, IUIManager* host) { return Frame().Init(business, host); }

int UnInitPlugIn(int h) {
    // The result isn't looked at, so the host gets kPlugInOk for an unknown handle as well.
    Frame().UnInit(h);
    return kPlugInOk;
}

int OpenWnd(int h, int /*mode: not read*/) {
    CAlarmManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    // A good handle without a window has an answer of its own, so the host can tell "not created
    // yet" from a wrong handle.
    if (!manager->HasWindow()) return kNoWindow;
    manager->Panel()->ShowPanel(true);
    return kPlugInOk;
}

int CreateWnd(int h, HWND parent, int left, int top, int right, int bottom, bool show) {
    CAlarmManager* manager = Manager(h);
    if (manager == nullptr || parent == 0) return kPlugInBadHandle;
    // A repeated call succeeds but leaves the window as it is: the new parent, place and show flag
    // are ignored.
    if (manager->HasWindow()) return kPlugInOk;
    if (!manager->Panel()->Create(CWnd::FromHandle(parent))) return kNoWindow;
    // The host passes edges, MoveWindow wants a size: left 10 and right 110 make a width of 100.
    // SetWindowPos below gets a size already.
    manager->Panel()->MoveWindow(left, top, right - left, bottom - top);
    return show ? OpenWnd(h, -1) : kPlugInOk;
}

int DestroyWnd(int h) {
    CAlarmManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    // Only the window goes. The handle stays valid until UnInitPlugIn.
    manager->DestroyPanel();
    return kPlugInOk;
}

int CloseWnd(int h) {
    CAlarmManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    if (!manager->HasWindow()) return kNoWindow;
    // The window is hidden, not destroyed, so CreateWnd won't bring it back; that takes OpenWnd or
    // ShowWindow.
    manager->Panel()->ShowPanel(false);
    return kPlugInOk;
}

void ShowWindow(int h, bool show) {
    CAlarmManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Panel()->ShowPanel(show);
}

int SetParent(int h, HWND parent) {
    CAlarmManager* manager = Manager(h);
    if (manager == nullptr || parent == 0) return kPlugInBadHandle;
    // Without a window there is nothing to move, and that still counts as success; the parent
    // isn't remembered for a later CreateWnd.
    if (manager->HasWindow()) manager->Panel()->SetParent(CWnd::FromHandle(parent));
    return kPlugInOk;
}

void SetWindowPos(int h, int x, int y, int cx, int cy) {
    CAlarmManager* manager = Manager(h);
    if (manager != nullptr && manager->HasWindow()) manager->Panel()->MoveWindow(x, y, cx, cy);
}

HWND GetWndHandle(int h) {
    CAlarmManager* manager = Manager(h);
    // The error code comes back as a window handle, so a caller can't take every nonzero value for
    // a window.
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->HasWindow() ? manager->Panel()->GetSafeHwnd() : 0;
}

int PlugInPreTranslateMessage(int h, MSG* /*msg: nothing is translated*/) {
    CAlarmManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    return manager->HasWindow() ? kPlugInOk : kNoWindow;
}

// Only a granted right opens the page; before the window exists nobody is let in.
int JudegePrivilege(int h) {
    CAlarmManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    // Panel() makes the panel object if there is none yet, so this export belongs on the GUI
    // thread even before CreateWnd.
    IBusiness* business = manager->Panel()->Business();
    if (!manager->HasWindow() || business == nullptr) return kPlugInRightDenied;
    // Every answer other than kPlugInOk becomes kPlugInRightDenied, so the business layer's own
    // codes don't reach the host.
    return business->JudegeClientPrivilege(kAlarmWindowRight) == kPlugInOk ? kPlugInOk
                                                                           : kPlugInRightDenied;
}

int MaximizeAlarm(int h, HWND alarmWindow) {
    CAlarmManager* manager = Manager(h);
    if (manager == nullptr) return kPlugInBadHandle;
    // A zero window isn't refused: HostWindow then only fits the window it already has.
    manager->Panel()->HostWindow(alarmWindow);
    return kPlugInOk;
}

void ResetAlarm(int h) {
    CAlarmManager* manager = Manager(h);
    // Needs no test for a hosted window, as the panel's ResetAlarm then just clears fields that
    // are empty already.
    if (manager != nullptr) manager->Panel()->ResetAlarm();
}

}  // extern "C"
