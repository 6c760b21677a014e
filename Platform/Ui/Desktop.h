#pragma once
// The desktop as window code asks about it: the screen's size, the work area, the task bar
// and the cursor. Each answer comes from a provider that tests may replace (TestHooks.h);
// by default the primary screen answers. GUI thread only.
#include "Platform/Ui/Geometry.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr UINT SPI_GETWORKAREA = 0x0030;

// SM_CXSCREEN, SM_CYSCREEN; 0 for any other index.
int GetSystemMetrics(int index);
// SPI_GETWORKAREA only: the RECT at value gets the work area in screen coordinates.
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);
// FALSE when the position cannot be read (the point is left alone).
BOOL GetCursorPos(LPPOINT point);
// The task bar's window rectangle in screen coordinates; FALSE with an empty rectangle when
// the desktop has none.
BOOL GetTaskbarRect(LPRECT rect);
