#pragma once
// The messages between the player's windows.
#include "Platform/Ui/WinMessages.h"

namespace spoolet {

constexpr UINT kMsgFileEnd = WM_USER + 1000;     // wParam the port whose file ended
constexpr UINT kMsgShowItems = WM_USER + 1001;   // play list: wParam const PlayList*
constexpr UINT kMsgSetNotOnTop = WM_USER + 1001; // tool bar: lParam the not-on-top flag
constexpr UINT kMsgSelectRow = WM_USER + 1003;   // play list: lParam the row
constexpr UINT kMsgFullScreen = WM_USER + 1008;  // main window: wParam 1 enter, 0 leave
constexpr UINT kMsgWndDblClk = WM_USER + 1010;   // video area: wParam number, lParam POINT*
constexpr UINT kMsgWndClick = WM_USER + 1011;
constexpr UINT kMsgWndRClick = WM_USER + 1012;
constexpr UINT kMsgWndLButtonUp = WM_USER + 1015;
constexpr UINT kMsgRowDblClk = WM_USER + 1020;   // play list: lParam const PlayItem*
constexpr UINT kMsgRowMenu = WM_USER + 1030;     // wParam row or -1, lParam 1 on a row
constexpr UINT kMsgRowPress = WM_USER + 1040;    // wParam row
constexpr UINT kMsgSeek = WM_USER + 10010;       // video area: lParam seconds

}  // namespace spoolet
