// A plug-in page for the navigation tests. Its window is one the test made (TestSetWindow);
// the privilege answer is the test's too. Calls are noted for TestCalls.
#include <string>

#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Host/PlugInInterface.h"

namespace {
// Each entry ends with a semicolon, so a test can search for a whole call, such as
// "SetWindowPos:1,8,1278,752;", and not match the start of a longer number.
std::string calls;
// The window the test offers. CreateWnd copies it into window, which GetWndHandle reports, so a
// window set after CreateWnd shows only at the next one.
HWND testWindow = 0;
HWND window = 0;
int privilege = 0;
}  // namespace

extern "C" {
void TestCalls(std::string& out) { out = calls; }
// Clears more than the log: after a reset GetWndHandle gives 0, even for a page that is open.
void TestReset() {
    calls.clear();
    testWindow = 0;
    window = 0;
    privilege = 0;
}
void TestSetWindow(HWND w) { testWindow = w; }
void TestSetPrivilege(int result) { privilege = result; }

int GetPlugInId() { return MODULE_ID; }
int InitPlugIn(IBusiness*, IUIManager*) { return 7; }
void GetPlugInName(std::string& text) { text = MODULE_NAME; }
// MODULE_NAME must be a string literal, since it is joined to the text beside it.
void GetPlugInComment(std::string& text) { text = MODULE_NAME " comment"; }
void GetPlugInSubComment(std::string& text) { text = MODULE_NAME " sub-comment"; }
// The sum is 65709; its low 16 bits are 173.
int GetPanelBitMapId() { return 0x10000 + 173; }  // the skin's launcher picture, high bits to drop
int GetNavigationBitMapId() { return 535; }
int GetMenuBitmapId() { return 13; }
int CreateWnd(int, HWND, int, int, int, int, bool) {
    calls += "CreateWnd;";
    window = testWindow;
    return 0;
}
int OpenWnd(int, int mode) {
    calls += "OpenWnd" + std::to_string(mode) + ";";
    return 0;
}
int CloseWnd(int) {
    calls += "CloseWnd;";
    return 0;
}
void ShowWindow(int, bool show) { calls += show ? "Show;" : "Hide;"; }
HWND GetWndHandle(int) { return window; }
void SetWindowPos(int, int x, int y, int width, int height) {
    calls += "SetWindowPos:" + std::to_string(x) + "," + std::to_string(y) + "," +
             std::to_string(width) + "," + std::to_string(height) + ";";
}
int PlugInPreTranslateMessage(int, MSG* msg) {
    calls += "Pre" + std::to_string(msg->message) + ";";
    return 0;
}
void NotifyClose(int) { calls += "NotifyClose;"; }
int JudegePrivilege(int) { return privilege; }
// The record changes owner only on success: with 0 it has been noted and deleted, while with -4 or
// -1 it is left alone. The handle is tested first, so 0 with a null record gives -4.
int NotiyAlarmInfo(int h, AlarmPopupInfo* record) {
    if (h < 1) return -4;
    if (record == nullptr) return -1;
    calls += std::string("Alarm:") + record->cameraId + ":" + record->alarmSource + ":" +
             (record->isAutoPopup ? "auto" : "asked");
    for (const std::string& camera : record->cameraIds) calls += ":" + camera;
    calls += ";";
    delete record;
    return 0;
}
int MaximizeAlarm(int, HWND) {
    calls += "MaximizeAlarm;";
    return 0;
}
void ResetAlarm(int) { calls += "ResetAlarm;"; }
}
