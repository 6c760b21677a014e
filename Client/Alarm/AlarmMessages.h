#pragma once
// Messages between the alarm windows, the alarm login worker and the main frame.
#include "Platform/Ui/WinMessages.h"

// Alarm event window → its host (wParam, lParam 0).
constexpr UINT WM_ALARM_BAR_MAXIMIZE = WM_USER + 15001;
constexpr UINT WM_ALARM_BAR_EXPANDED = WM_USER + 15002;
constexpr UINT WM_ALARM_BAR_COLLAPSED = WM_USER + 15003;
// The settings were saved (an alarm sound among them, perhaps), to the alarm pop-up.
constexpr UINT WM_ALARM_TYPES_CHANGED = WM_USER + 15004;
// Alarm notices waiting in the relay, to the alarm event window.
constexpr UINT WM_ALARM_NOTIFY = WM_USER + 15111;
// Preview button of an alarm row (wParam the row), from the list control.
constexpr UINT WM_ALARM_PREVIEW = WM_USER + 5000;
// Alarm login worker → main frame, both posted: before the service address is asked for; with
// wParam 0 (logged in) or -1 (not) when the login has ended.
constexpr UINT WM_ALARM_LOGIN_STARTED = WM_USER + 1502;
constexpr UINT WM_ALARM_LOGIN_RESULT = WM_USER + 1503;

// A key-down of Enter or Escape, which no alarm window lets end it.
inline bool IsEnterOrEscape(const MSG* msg) {
    return msg != nullptr && msg->message == WM_KEYDOWN &&
           (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
}
