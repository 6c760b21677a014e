#pragma once
// What a plug-in module and the client program agree on. A module is a shared library
// "plugins/<Name>.plx" beside the program exporting, with C linkage and exactly these names,
// the functions below; the program looks each one up by name at every call and treats a
// missing one as "not supported". The module receives the business interface and the host
// interface in InitPlugIn and answers with a handle of its own (1 or more), which every later
// call carries. Handles are ids the module hands out, never addresses.
//
// Everything except InitPlugIn runs on the GUI thread; InitPlugIn runs on the program's
// plug-in loading thread. Windows are named by their handles (Platform/Ui/WindowHandle.h).
#include <list>
#include <map>
#include <string>

#include "Common/Domain/RecordingRecords.h"
#include "Platform/Ui/WinDef.h"
#include "Platform/Ui/WinMessages.h"

class IBusiness;
struct AlarmPopupInfo;

// Records to play, by window number.
using PlayRecordMap = std::map<int, std::list<HLV_DATA_TYPE::RECORD_INFO>>;

// The host interface a plug-in receives in InitPlugIn.
class IUIManager {
public:
    virtual ~IUIManager() = default;
    // Opens the playback page and plays the records; -1 when the page cannot be opened.
    virtual int PlayRemoteRecord(const PlayRecordMap& records) = 0;
    // Opens the live-video page and plays the camera; -1 when the page cannot be opened.
    virtual int PlayVideo(const char* cameraId) = 0;
};

// Plug-in identifiers the program knows.
namespace PlugInIds {
constexpr int kLiveVideo = 1001;
constexpr int kPlayback = 1002;
constexpr int kRecordManager = 1004;
constexpr int kAlarm = 1009;
constexpr int kCloseOnLeave = 1011;  // told NotifyClose when the operator leaves its page
constexpr int kHome = 1201;          // the program's own home page, no module
constexpr int kWebPageButton = 2001;
}  // namespace PlugInIds

// Plug-in results.
constexpr int kPlugInOk = 0;
constexpr int kPlugInBadHandle = -4;
constexpr int kPlugInNoWindow = -5;
constexpr int kPlugInNoRight = -1200;
constexpr int kPlugInRightDenied = -1201;

// Messages between the program and the plug-ins' windows.
// To the parent of a plug-in's main window: wParam 1 enter full screen, 0 leave.
constexpr UINT WM_PLUGIN_FULLSCREEN = WM_USER + 15000;
// From a floating window to plug-ins 1001, 1002 and 1004 after it docked back.
constexpr UINT WM_PLUGIN_REDOCKED = WM_USER + 22001;
// Handed to every plug-in through PlugInPreTranslateMessage when the platform link goes and
// comes back.
constexpr UINT WM_HOST_LINK_RESTORED = WM_USER + 1011;  // 2035
constexpr UINT WM_HOST_LINK_LOST = WM_USER + 1012;      // 2036

// The exports, as the program calls them. `h` is the module's handle from InitPlugIn.
namespace PlugInExport {
using GetPlugInIdFn = int (*)();
using InitPlugInFn = int (*)(IBusiness* business, IUIManager* host);  // a handle, or <= 0
using UnInitPlugInFn = int (*)(int h);
using GetTextFn = void (*)(std::string& text);  // name, comment, sub-comment
using GetBitmapIdFn = int (*)();                // panel, navigation, menu images
using CreateWndFn = int (*)(int h, HWND parent, int left, int top, int right, int bottom,
                            bool show);
using DestroyWndFn = int (*)(int h);
using OpenWndFn = int (*)(int h, int mode);  // mode -1 ordinary, 1 on the alarm route
using CloseWndFn = int (*)(int h);
using ShowWindowFn = void (*)(int h, bool show);
using GetWndHandleFn = HWND (*)(int h);
using SetWindowPosFn = void (*)(int h, int x, int y, int width, int height);
using PreTranslateMessageFn = int (*)(int h, MSG* msg);  // 0 handled
using NotifyCloseFn = void (*)(int h);
using JudgePrivilegeFn = int (*)(int h);  // -1200, -1201 refused
using PlayVideoFn = int (*)(int h, const char* cameraId);
using PlayRemoteRecordFn = int (*)(int h, const PlayRecordMap& records);
// Called with a handle of 1 or more and a record, the module owns the record and deletes it;
// otherwise the program keeps and deletes it.
using NotifyAlarmInfoFn = int (*)(int h, AlarmPopupInfo* record);
using MaximizeAlarmFn = int (*)(int h, HWND alarmWindow);
using ResetAlarmFn = void (*)(int h);

constexpr const char* kGetPlugInId = "GetPlugInId";
constexpr const char* kInitPlugIn = "InitPlugIn";
constexpr const char* kUnInitPlugIn = "UnInitPlugIn";
constexpr const char* kGetPlugInName = "GetPlugInName";
constexpr const char* kGetPlugInComment = "GetPlugInComment";
constexpr const char* kGetPlugInSubComment = "GetPlugInSubComment";
constexpr const char* kGetPanelBitMapId = "GetPanelBitMapId";
constexpr const char* kGetNavigationBitMapId = "GetNavigationBitMapId";
constexpr const char* kGetMenuBitmapId = "GetMenuBitmapId";
constexpr const char* kCreateWnd = "CreateWnd";
constexpr const char* kDestroyWnd = "DestroyWnd";
constexpr const char* kOpenWnd = "OpenWnd";
constexpr const char* kCloseWnd = "CloseWnd";
constexpr const char* kShowWindow = "ShowWindow";
constexpr const char* kGetWndHandle = "GetWndHandle";
constexpr const char* kSetWindowPos = "SetWindowPos";
constexpr const char* kPreTranslateMessage = "PlugInPreTranslateMessage";
constexpr const char* kNotifyClose = "NotifyClose";
constexpr const char* kJudgePrivilege = "JudegePrivilege";
constexpr const char* kPlayVideo = "PlayVideo";
constexpr const char* kPlayRemoteRecord = "PlayRemoteRecord";
constexpr const char* kNotifyAlarmInfo = "NotiyAlarmInfo";
constexpr const char* kMaximizeAlarm = "MaximizeAlarm";
constexpr const char* kResetAlarm = "ResetAlarm";
}  // namespace PlugInExport
