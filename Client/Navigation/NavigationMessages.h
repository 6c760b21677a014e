#pragma once
// Messages between the navigation tabs, their bars, the panels and the floating windows.
#include "Platform/Ui/WinMessages.h"

// Tab → its bar, sent; wParam the tab's id, lParam a POINT* with the cursor on the screen
// (0 for the close).
constexpr UINT WM_NAVTAB_DRAGMOVE = WM_USER + 1010;
constexpr UINT WM_NAVTAB_DROP = WM_USER + 1011;
constexpr UINT WM_NAVTAB_CLOSE = WM_USER + 1012;
constexpr UINT WM_NAVTAB_PRESS = WM_USER + 1013;
// Floating window → the main navigation bar after its tab came back.
constexpr UINT WM_NAVBAR_RELAYOUT = WM_USER + 28979;
// Floating window → the navigation bar that made it, posted once it was destroyed; wParam is
// the serial number the bar gave it.
constexpr UINT WM_FLOATWINDOW_GONE = WM_USER + 28980;
// Panel button → its panel, posted; wParam the cursor in the button, lParam the button's id.
constexpr UINT WM_PANELBUTTON_HOVER = WM_USER + 1080;
// Floating window's caption bar → the floating window, sent; lParam a POINT* on the screen.
constexpr UINT WM_FLOATCAPTION_PRESS = WM_USER + 400;
constexpr UINT WM_FLOATCAPTION_RELEASE = WM_USER + 401;

// Commands of the navigation bar.
constexpr UINT kHomeButtonId = 2000;
constexpr UINT kMoreButtonId = 2001;
constexpr UINT kPageMenuFirst = 50000;
constexpr UINT kPageMenuLast = 51300;
