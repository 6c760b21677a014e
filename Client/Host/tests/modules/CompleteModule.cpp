// A module with every export. Each call is noted with its handle; the test reads the notes
// through TestCalls and decides results through TestSetResult; TestClearCalls forgets the notes, TestReset also the results and the window.
#include <map>
#include <string>

#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Host/PlugInInterface.h"

namespace {
// These globals are the module's whole state. The test reads and changes them through the Test
// exports below.
std::string calls;
std::map<std::string, int> results;
HWND window = 0;

// Appends "name:handle;" and gives the result set for that name, or 0. After
// TestSetResult("CreateWnd", -3), Note("CreateWnd", 7) adds "CreateWnd:7;" and returns -3.
int Note(const char* name, int h) {
    calls += std::string(name) + ":" + std::to_string(h) + ";";
    const auto it = results.find(name);
    return it == results.end() ? 0 : it->second;
}
}  // namespace

extern "C" {
void TestCalls(std::string& out) { out = calls; }
void TestClearCalls() { calls.clear(); }
void TestReset() {
    calls.clear();
    results.clear();
    window = 0;
}
// The key must equal the noted name with any joined argument, so OpenWnd in mode 1 is set as
// "OpenWnd1".
void TestSetResult(const char* name, int result) { results[name] = result; }

int GetPlugInId() { return MODULE_ID; }
// The returned 7 is the handle seen in the notes of later calls. A build with MODULE_INIT_FAILS
// returns 0 instead.
int InitPlugIn(IBusiness*, IUIManager* host) {
    calls += host != nullptr ? "InitPlugIn:host;" : "InitPlugIn:nohost;";
#ifdef MODULE_INIT_FAILS
    return 0;
#else
    return 7;
#endif
}
int UnInitPlugIn(int h) { return Note("UnInitPlugIn", h); }
void GetPlugInName(std::string& text) { text = MODULE_NAME; }
void GetPlugInComment(std::string& text) { text = "comment"; }
void GetPlugInSubComment(std::string& text) { text = "sub"; }
int GetPanelBitMapId() { return 11; }
int GetNavigationBitMapId() { return 12; }
int GetMenuBitmapId() { return 13; }
// No real window is made: the parent's handle stands for the module's own. It is stored only on
// result 0, so a forced failure leaves GetWndHandle unchanged.
int CreateWnd(int h, HWND parent, int, int, int, int, bool) {
    const int result = Note("CreateWnd", h);
    if (result == 0)
        window = parent;
    return result;
}
int DestroyWnd(int h) {
    window = 0;
    return Note("DestroyWnd", h);
}
int OpenWnd(int h, int mode) { return Note(mode == 1 ? "OpenWnd1" : "OpenWnd", h); }
int CloseWnd(int h) { return Note("CloseWnd", h); }
void ShowWindow(int h, bool show) { Note(show ? "Show" : "Hide", h); }
HWND GetWndHandle(int) { return window; }
// Writes to calls directly because the note carries the position and size as well, for example
// "SetWindowPos:7:1,8,798,592;".
void SetWindowPos(int h, int x, int y, int width, int height) {
    calls += "SetWindowPos:" + std::to_string(h) + ":" + std::to_string(x) + "," +
             std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height) + ";";
}
// The message number becomes part of the name, so WM_KEYDOWN (256) is noted as "Pre256".
int PlugInPreTranslateMessage(int h, MSG* msg) {
    return Note(("Pre" + std::to_string(msg->message)).c_str(), h);
}
void NotifyClose(int h) { Note("NotifyClose", h); }
int JudegePrivilege(int h) { return Note("JudegePrivilege", h); }
int PlayVideo(int h, const char* cameraId) {
    return Note(("PlayVideo" + std::string(cameraId)).c_str(), h);
}
int PlayRemoteRecord(int h, const PlayRecordMap& records) {
    return Note(("PlayRemoteRecord" + std::to_string(records.size())).c_str(), h);
}
int NotiyAlarmInfo(int h, AlarmPopupInfo* record) {
    if (h < 1)
        return -4;
    if (record == nullptr)
        return -1;
    // The note must come before the delete because it reads alarmSource from the record. Once past
    // both checks, this function owns the record.
    const int result = Note(("NotiyAlarmInfo" + record->alarmSource).c_str(), h);
    delete record;
    return result;
}
int MaximizeAlarm(int h, HWND) { return Note("MaximizeAlarm", h); }
void ResetAlarm(int h) { Note("ResetAlarm", h); }
}
