#pragma once
// The record a click or a camera drop carries up the wall's windows (cell, screen, canvas,
// view, strategy tree), each filling in the ids it knows. It is made with new; whoever holds
// it last frees it.
#include <string>

#include "Platform/Ui/WinDef.h"

struct WallCellRecord {
    std::string MonitorWallID;
    std::string DecStrategyID;
    std::string DecOutStrategyID;
    std::string DecOutTourId;
    std::string DecDisStrategyID;
    std::string DecDisTourID;
    std::string CameraId;
};

namespace panox {

// Sent up the wall's windows; wParam the cell number or the screen's wall position, lParam the
// record (or null). A cell's release and move carry a pointer to their screen point instead.
constexpr UINT WM_WALL_CELL_DOWN = WM_USER + 2000;
constexpr UINT WM_WALL_CELL_DBLCLK = WM_USER + 2001;
constexpr UINT WM_WALL_CELL_UP = WM_USER + 2002;
constexpr UINT WM_WALL_CELL_MOVE = WM_USER + 2005;
constexpr UINT WM_WALL_CAMERA_DROP = WM_USER + 2006;
// What the view hands the strategy tree for a selection in the wall.
constexpr UINT WM_WALL_SELECTION = WM_USER + 2007;

inline WallCellRecord* RecordOf(LPARAM lParam) { return reinterpret_cast<WallCellRecord*>(lParam); }

}  // namespace panox
