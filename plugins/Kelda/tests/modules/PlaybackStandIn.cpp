// A playback page (id 1002) for the record manager's play tests: it opens in the area it is
// given and notes what PlayRemoteRecord hands it, one entry a window: the window number, then
// each record's camera, search target and start and end times. The test reads the notes
// through TestPlayed and TestPages and forgets them through TestReset.
#include <cstdio>
#include <string>

#include "Client/Host/PlugInInterface.h"

namespace {
std::string played;
std::string pages;
HWND window = 0;

std::string Time(const HLV_DATA_TYPE::HLV_TIME& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}
}  // namespace

extern "C" {
void TestPlayed(std::string& out) { out = played; }
void TestPages(std::string& out) { out = pages; }
// The module stays loaded from one test to the next: each starts with no notes and no window.
void TestReset() {
    played.clear();
    pages.clear();
    window = 0;
}

int GetPlugInId() { return 1002; }
int InitPlugIn(IBusiness*, IUIManager*) { return 5; }
int UnInitPlugIn(int) { return 0; }
void GetPlugInName(std::string& text) { text = "Playback"; }
void GetPlugInComment(std::string& text) { text = "stand-in"; }
void GetPlugInSubComment(std::string& text) { text = ""; }
int GetPanelBitMapId() { return 0; }
int GetNavigationBitMapId() { return 0; }
int GetMenuBitmapId() { return 0; }
int CreateWnd(int, HWND parent, int, int, int, int, bool) {
    window = parent;
    pages += "CreateWnd;";
    return 0;
}
int DestroyWnd(int) {
    window = 0;
    return 0;
}
int OpenWnd(int, int) {
    pages += "OpenWnd;";
    return 0;
}
int CloseWnd(int) { return 0; }
void ShowWindow(int, bool show) { pages += show ? "Show;" : "Hide;"; }
HWND GetWndHandle(int) { return window; }
void SetWindowPos(int, int, int, int, int) {}
int PlugInPreTranslateMessage(int, MSG*) { return 0; }
void NotifyClose(int) {}
int JudegePrivilege(int) { return 1; }
int PlayRemoteRecord(int, const PlayRecordMap& records) {
    for (const auto& [windowNumber, list] : records) {
        played += std::to_string(windowNumber) + ":";
        for (const HLV_DATA_TYPE::RECORD_INFO& record : list)
            played += std::string(" ") + record.DeviceID + "/" + std::to_string(record.Target) +
                      " " + Time(record.StartTime) + "-" + Time(record.EndTime);
        played += ";";
    }
    return 0;
}
}
