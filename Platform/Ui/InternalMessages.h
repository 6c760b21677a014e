#pragma once
// Messages the layer posts to its own windows, above the range window code uses.
#include "Platform/Ui/WinMessages.h"

constexpr UINT kWmKvInvalidate = WM_APP + 0x3F00;    // wParam: erase; repaint the whole window
constexpr UINT kWmKvVideoRepaint = WM_APP + 0x3F01;  // a new video frame is waiting
